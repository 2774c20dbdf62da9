// The per-frame and per-physics-step passes over the stand-alone tweens. Apart from the storage
// on purpose: this file knows no kind of tween, so the compiler does not guess that the write of
// every walk step is a sequence's (it would test for that on every one).
#include <exception>
#include <string>

#include "engine/tween/tween_pool.h"

namespace engine::tween {

void TweenPool::step(float gameDt, float realDt, Log& log) {
    if (frameClockTweens_ == 0) {  // all of them step with physics: nothing to play here
        mergePending();
        sweep();
        return;
    }
    // A clock going backwards plays nothing.
    const float* game = gameDt < 0 ? nullptr : &gameDt;
    const float* real = realDt < 0 ? nullptr : &realDt;
    stepPass(
        [&](const Tween& t) -> const float* {
            switch (t.timeMode()) {
                case TimeMode::Game:
                    return game;
                case TimeMode::Real:
                    return real;
                case TimeMode::Fixed:
                    break;
            }
            return nullptr;
        },
        log);
}

void TweenPool::stepFixed(float dt, Log& log) {
    // Settled once here, so that the pass tells the tweens it plays by their clock alone.
    if (dt < 0) {
        mergePending();
        sweep();
        return;
    }
    stepPass([&](const Tween& t) { return t.timeMode() == TimeMode::Fixed ? &dt : nullptr; }, log);
}

template <class Dt>
void TweenPool::stepPass(Dt&& dtOf, Log& log) {
    mergePending();
    // New tweens made by callbacks go to pending_, so order_ keeps its size during this walk.
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = order_[i];
        // The clock first: it sits in the tween's first cache line, so a tween of the other
        // clock costs one read.
        const float* played = dtOf(*t);
        if (!played) continue;
        const float dt = *played;
        try {
            if (t->stepWithinLoop(dt)) continue;
            if (t->state_ & (Tween::kKilled | Tween::kMember | Tween::kComplete | Tween::kPaused))
                continue;
            t->step(dt);
        } catch (const std::exception& e) {
            log.error(std::string("tween callback failed: ") + e.what());
            t->kill();
        }
        if (t->complete() && t->autoKill) t->kill();
    }
    sweep();
}

}  // namespace engine::tween
