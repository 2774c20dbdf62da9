// The push, the hits, the blast and the lifetime.
#include "defence/Projectile.h"

#include "defence/Enemy.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"

// Start launches the Expire timer, FixedUpdate drives the shot, and OnEnter spends a hit and deals
// the damage. The shot ends through OnEnter or through the timer, whichever destroys it first.
HOLDFAST_REGISTER_COMPONENT(Projectile);

void Projectile::Reflect(engine::TypeBuilder<Projectile>& t) {
    t.base<Tovik::Common::TovikOnTrigger>();
    t.field("lifetime", &Projectile::lifetime)
        .field("health", &Projectile::health)
        .field("damage", &Projectile::damage)
        .field("speed", &Projectile::speed)
        .field("explosive", &Projectile::explosive)
        .field("aoe", &Projectile::aoe)
        .field("penetrate", &Projectile::penetrate)
        .readOnly("_rb", &Projectile::_rb);
}

void Projectile::Start() {
    // This override replaces the base class's Start, so that one has to be called explicitly.
    TovikOnTrigger::Start();
    _rb = getComponent<engine::Rigidbody>();
    startRoutine(Expire());
}

engine::Routine Projectile::Expire() {
    co_await engine::seconds(lifetime);
    world().destroy(gameObject());
}

void Projectile::FixedUpdate() {
    // Impulses add up from step to step, so the shot keeps gaining speed: with speed 2 and mass 1,
    // each step adds 2 to its velocity before any drag.
    if (_rb) _rb->AddForce(speed * transform().forward(), engine::ForceMode::Impulse);
}

void Projectile::OnEnter(engine::GameObject& other) {
    enterEvent.raise();
    health -= 1;
    if (explosive) {
        const glm::vec3 at = transform().position();
        if (onEnterEffect)
            world().instantiate(onEnterEffect->gameObject(), at, glm::quat(1, 0, 0, 0));
        // The blast replaces the direct hit, so the touched walker is hurt only if the overlap
        // finds it.
        for (const engine::Handle<engine::Collider>& hit :
             world().system<engine::PhysicsWorld>().OverlapSphere(at, aoe))
            if (hit)
                if (auto* enemy = hit->gameObject().getComponent<Enemy>())
                    enemy->TakeDamage(damage);
    } else if (auto* enemy = other.getComponent<Enemy>()) {
        // Only walkers should share the shot's layer; anything else there is passed through.
        enemy->TakeDamage(damage);
    }
    // With penetrate and health 3, the third contact destroys the shot; without penetrate the
    // first one does.
    if (!penetrate || health <= 0) world().destroy(gameObject());
}
