// Walls: a hit kills the walker, costs a hit point and punches the wall; the fall may lose the
// level.
#include "defence/Wall.h"

#include "defence/Enemy.h"
#include "engine/world.h"
#include "presentation/PunchScale.h"

HOLDFAST_REGISTER_COMPONENT(Wall);

namespace {
constexpr int kWallDamage = 9999;
}

void Wall::Reflect(engine::TypeBuilder<Wall>& t) {
    t.base<Tovik::Common::TovikOnTrigger>();
    t.field("health", &Wall::health)
        .field("otherWall", &Wall::otherWall)
        .field("destroyParticles", &Wall::destroyParticles)
        .field("fallEvent", &Wall::fallEvent);
}

bool Wall::OtherWallStands() const {
    // Destruction waits for the end of the frame: a wall that fell earlier in this frame still
    // reads as there, and two walls falling in one frame must still lose the level.
    const Wall* other = otherWall.get();
    return other && !other->destroyPending() && !other->gameObject().destroyPending();
}

void Wall::OnEnter(engine::GameObject& other) {
    // Only walkers belong on this layer; anything else passes through untouched.
    Enemy* walker = other.getComponent<Enemy>();
    if (!walker) return;
    enterEvent.raise();
    walker->TakeDamage(kWallDamage);
    health -= 1;
    if (auto* punch = getComponent<PunchScale>()) punch->Punch();
    if (engine::ParticleSystem* effect = onEnterEffect.get()) effect->play();
    if (health != 0) return;
    if (!OtherWallStands()) levelFailEvent.raise();
    if (engine::ParticleSystem* effect = destroyParticles.get()) effect->play();
    fallEvent.raise();
    world().destroy(gameObject());
}
