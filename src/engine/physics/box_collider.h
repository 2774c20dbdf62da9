// A box collider: centre and full size along the object's local axes, scaled per axis.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    static void Reflect(TypeBuilder<BoxCollider>& t);

    glm::vec3 size() const { return size_; }
    void setSize(const glm::vec3& size) { setField(size_, size); }

    ColliderShape shape() const override { return {ColliderShape::Kind::Box, center(), size_, 1}; }

  private:
    glm::vec3 size_{1};
};

}  // namespace engine
