// Colliders: registration with the physics system as they are enabled, disabled and destroyed.
#include "engine/physics/collider.h"

#include "engine/game_object.h"
#include "engine/physics/collision_scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/world.h"

namespace engine {

// Ties a collider's registration with the physics world to its enabled state. OnEnable adds it;
// OnDisable, engineDisabled and the destructor take it out. They share physics_, which is set only
// while registered, so removal and change reports do nothing at other times.
HOLDFAST_REGISTER_COMPONENT(Collider);

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.enabledField();
    t.property<bool>(
        "isTrigger", [](const Collider& c) { return c.isTrigger(); },
        [](Collider& c, const bool& v) { c.setTrigger(v); });
    t.property<glm::vec3>(
        "center", [](const Collider& c) { return c.center(); },
        [](Collider& c, const glm::vec3& v) { c.setCenter(v); });
}

void Collider::setTrigger(bool trigger) {
    setField(isTrigger_, trigger);
}

void Collider::setCenter(const glm::vec3& center) {
    setField(center_, center);
}

void Collider::fieldsChanged() {
    if (physics_) physics_->colliderChanged(*this);
}

Collider::Collider() = default;

// A collider that outlives the world's teardown finds physics_ cleared and makes no call into it.
Collider::~Collider() {
    if (physics_) physics_->removeCollider(*this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (physics_) return physics_->bodyFor(*this);
    // Unregistered, it searches for itself from its own object upwards: the nearest body that is
    // active and not about to be destroyed wins, and others are passed over.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get());
                body && body->isActiveAndEnabled() && !body->destroyPending())
                return body;
    return nullptr;
}

void Collider::OnEnable() {
    world().system<PhysicsWorld>().addCollider(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->removeCollider(*this, true);
}

void Collider::engineDisabled() {
    if (physics_) physics_->removeCollider(*this, true);
}

}  // namespace engine
