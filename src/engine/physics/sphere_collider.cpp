// A sphere collider's fields and volume.
#include "engine/physics/sphere_collider.h"

namespace engine {

HOLDFAST_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.base<Collider>();
    t.property<float>(
        "radius", [](const SphereCollider& c) { return c.radius(); },
        [](SphereCollider& c, const float& v) { c.setRadius(v); });
}

}  // namespace engine
