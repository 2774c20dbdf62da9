// A capsule collider's fields and volume.
#include "engine/physics/capsule_collider.h"

namespace engine {

// Registers the capsule and exposes its three fields on top of the base collider's. Writes go
// through the setters, so setField reports a changed value to the physics and ignores an equal
// one.
HOLDFAST_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.base<Collider>();
    t.property<float>(
        "radius", [](const CapsuleCollider& c) { return c.radius(); },
        [](CapsuleCollider& c, const float& v) { c.setRadius(v); });
    t.property<float>(
        "height", [](const CapsuleCollider& c) { return c.height(); },
        [](CapsuleCollider& c, const float& v) { c.setHeight(v); });
    t.property<int>(
        "direction", [](const CapsuleCollider& c) { return c.direction(); },
        [](CapsuleCollider& c, const int& v) { c.setDirection(v); });
}

}  // namespace engine
