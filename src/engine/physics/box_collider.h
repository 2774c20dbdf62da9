// A box collider: centre and full size along the object's local axes, scaled per axis.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    static void Reflect(TypeBuilder<BoxCollider>& t);

    glm::vec3 size{1};

    ColliderShape shape() const override { return {ColliderShape::Kind::Box, center, size, 1}; }
};

}  // namespace engine
