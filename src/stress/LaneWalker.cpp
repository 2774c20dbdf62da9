// Lane stress walkers: walking, hits and going back to the pool.
#include "stress/LaneWalker.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween/tweens.h"
#include "stress/LaneStressDirector.h"

HOLDFAST_REGISTER_COMPONENT(LaneWalker);

void LaneWalker::Reflect(engine::TypeBuilder<LaneWalker>& t) {
    t.field("hitPoints", &LaneWalker::hitPoints);
}

void LaneWalker::Begin(const glm::vec3& start) {
    hitPoints = kHitPoints;
    live_ = true;
    engine::Transform& t = transform();
    t.setPosition(start);
    gameObject().setActive(true);
    // The walk is made once and replayed from each new start, so a steady lane makes no tweens.
    const float duration = start.z / kSpeed;
    if (walk_) {
        walk_.setDuration(duration).replay();
        return;
    }
    walk_ = engine::tween::moveZ(t, 0.f, duration)
                .setEase(engine::tween::Ease::Linear)
                .setTimeMode(engine::tween::TimeMode::Fixed)
                .setAutoKill(false);
}

void LaneWalker::End() {
    if (!live_) return;
    live_ = false;
    walk_.pause();
    gameObject().setActive(false);
}

bool LaneWalker::TakeHit() {
    if (!live_) return false;
    if (--hitPoints > 0) return false;
    if (LaneStressDirector* d = director_.get()) d->WalkerLeft(*this, true);
    End();
    return true;
}

void LaneWalker::OnDestroy() {
    walk_.kill();
}
