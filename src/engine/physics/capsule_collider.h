// A capsule collider: centre, radius and total height (caps included) along one local axis.
// The radius scales with the larger of the two other axes, the height with the capsule's own;
// a height below twice the radius gives a sphere.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
  public:
    static void Reflect(TypeBuilder<CapsuleCollider>& t);

    float radius() const { return radius_; }
    void setRadius(float radius) { setField(radius_, radius); }
    float height() const { return height_; }
    void setHeight(float height) { setField(height_, height); }
    int direction() const { return direction_; }  // 0 x, 1 y, 2 z
    void setDirection(int direction) { setField(direction_, direction); }

    ColliderShape shape() const override {
        return {ColliderShape::Kind::Capsule, center(), {radius_, height_, 0}, direction_};
    }

  private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace engine
