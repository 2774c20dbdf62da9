// A box collider's fields and volume.
#include "engine/physics/box_collider.h"

namespace engine {

HOLDFAST_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.base<Collider>();
    t.property<glm::vec3>(
        "size", [](const BoxCollider& c) { return c.size(); },
        [](BoxCollider& c, const glm::vec3& v) { c.setSize(v); });
}

}  // namespace engine
