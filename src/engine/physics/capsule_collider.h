// A capsule collider: centre, radius and total height (caps included) along one local axis.
// The radius scales with the larger of the two other axes, the height with the capsule's own;
// a height below twice the radius gives a sphere.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
  public:
    static void Reflect(TypeBuilder<CapsuleCollider>& t);

    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;  // 0 x, 1 y, 2 z

    ColliderShape shape() const override {
        return {ColliderShape::Kind::Capsule, center, {radius, height, 0}, direction};
    }
};

}  // namespace engine
