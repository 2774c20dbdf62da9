// A sphere collider: centre and radius, scaled by the largest axis of its object's scale.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
  public:
    static void Reflect(TypeBuilder<SphereCollider>& t);

    float radius = 0.5f;

    ColliderShape shape() const override {
        return {ColliderShape::Kind::Sphere, center, {radius, 0, 0}, 1};
    }
};

}  // namespace engine
