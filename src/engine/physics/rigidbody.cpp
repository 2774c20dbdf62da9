// Physics bodies: fields, forces, and registration with the physics system.
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/world.h"

namespace engine {

// Keeps a body's registration in step with its component's life: enabling adds it to the world's
// PhysicsWorld, and disabling or destruction removes it if physics_ is still set.
HOLDFAST_REGISTER_COMPONENT(Rigidbody);

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass);
    t.field("drag", &Rigidbody::drag);
    t.field("useGravity", &Rigidbody::useGravity);
    // Goes through the setter, since writing the flag directly would skip placeBody() on a
    // registered body.
    t.property<bool>(
        "isKinematic", [](const Rigidbody& b) { return b.isKinematic(); },
        [](Rigidbody& b, const bool& v) { b.setKinematic(v); });
    t.field("velocity", &Rigidbody::velocity);
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (physics_) physics_->removeBody(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // Runs after the flag is stored, so placeBody() sees the new value; an unregistered body just
    // keeps the flag.
    if (physics_) physics_->placeBody(*this);
}

void Rigidbody::OnEnable() {
    world().system<PhysicsWorld>().addBody(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->removeBody(*this);
}

void Rigidbody::engineDisabled() {
    if (physics_) physics_->removeBody(*this);
}

}  // namespace engine
