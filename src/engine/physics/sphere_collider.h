// A sphere collider: centre and radius, scaled by the largest axis of its object's scale.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
  public:
    static void Reflect(TypeBuilder<SphereCollider>& t);

    float radius() const { return radius_; }
    void setRadius(float radius) { setField(radius_, radius); }

    ColliderShape shape() const override {
        return {ColliderShape::Kind::Sphere, center(), {radius_, 0, 0}, 1};
    }

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
