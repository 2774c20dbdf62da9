// The world's tween system: the pool, the frame's step, and control by target.
#include "engine/tween/tween_manager.h"

#include "engine/tween/sequence.h"
#include "engine/world.h"

namespace engine::tween {

// The pool is shared so that references can hold it weakly and find out when it is gone, instead
// of keeping it alive.
TweenManager::TweenManager(World& world) : System(world), pool_(std::make_shared<TweenPool>()) {}

TweenManager::~TweenManager() = default;

TweenRef TweenManager::add(std::unique_ptr<Tween> tween) {
    TweenId id = pool_->add(std::move(tween));
    return TweenRef(pool_, id);
}

SequenceRef TweenManager::sequence() {
    // A sequence lives in the same pool as the tweens it will play.
    TweenId id = pool_->add(std::make_unique<Sequence>());
    return SequenceRef(pool_, id);
}

void TweenManager::killAll(bool complete) {
    pool_->killAll(complete);
}

int TweenManager::kill(const Handled& target, bool complete) {
    return pool_->killTarget(&target, complete);
}

int TweenManager::rewindAll(const Handled& target) {
    return pool_->rewindTarget(&target);
}

void TweenManager::beforePhysics(float dt) {
    // Physics-step tweens have their own pass, run with the physics step's dt.
    pool_->stepFixed(dt, world().log());
}

void TweenManager::advance(float dt, float realDt) {
    // Both times are passed on because game-time and real-time tweens are stepped in the same
    // call.
    pool_->step(dt, realDt, world().log());
}

}  // namespace engine::tween
