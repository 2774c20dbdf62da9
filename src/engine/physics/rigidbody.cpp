// Physics bodies: fields, forces, and registration with the physics system.
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/world.h"

namespace engine {

HOLDFAST_REGISTER_COMPONENT(Rigidbody);

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass);
    t.field("drag", &Rigidbody::drag);
    t.field("useGravity", &Rigidbody::useGravity);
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
    if (physics_) physics_->bodyTurned(*this);
}

float Rigidbody::effectiveMass() const {
    return mass >= 1e-7f ? mass : 1e-7f;  // also catches NaN
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic_) return;  // moved by its transform alone
    switch (mode) {
        case ForceMode::Force:
            pendingAcceleration_ += force / effectiveMass();
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity += force / effectiveMass();
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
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
