// Lane stress shots: the push that holds their speed, their lifetime and their one hit.
#include "stress/LaneProjectile.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "stress/LaneStressDirector.h"
#include "stress/LaneWalker.h"

HOLDFAST_REGISTER_COMPONENT(LaneProjectile);

void LaneProjectile::Reflect(engine::TypeBuilder<LaneProjectile>& t) {
    t.readOnly("_age", &LaneProjectile::age_);
}

void LaneProjectile::Fire(const glm::vec3& from, const glm::vec3& heading) {
    heading_ = heading;
    age_ = 0;
    live_ = true;
    transform().setPosition(from);
    if (engine::Rigidbody* body = body_.get()) body->velocity = heading * kSpeed;
    gameObject().setActive(true);
}

void LaneProjectile::End() {
    if (!live_) return;
    live_ = false;
    if (LaneStressDirector* d = director_.get()) d->ProjectileLeft(*this);
    gameObject().setActive(false);
}

void LaneProjectile::FixedUpdate() {
    if (!live_) return;
    // The two coordinates asked for one by one: a copy of the whole place went through the
    // stack twice on its way to these two compares.
    const engine::Transform& t = transform();
    const float x = t.position().x, z = t.position().z;
    if (++age_ > kLifeSteps || z > kFarZ || std::abs(x) > kFarX) {
        End();
        return;
    }
    engine::Rigidbody* body = body_.get();
    if (!body) return;
    // The body's drag takes velocity × drag × dt / (1 + drag × dt) off in the step; this push
    // comes first, so the shot leaves the step at exactly its speed.
    const float keep = 1.f + body->drag * engine::Time::kFixedDelta;
    body->AddForce(heading_ * (kSpeed * keep) - body->velocity, engine::ForceMode::VelocityChange);
}

void LaneProjectile::OnTriggerEnter(engine::Collider& other) {
    if (!live_) return;
    LaneWalker* walker = other.gameObject().getComponent<LaneWalker>();
    if (!walker || !walker->Live()) return;
    walker->TakeHit();
    End();
}
