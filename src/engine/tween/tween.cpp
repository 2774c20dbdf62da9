// The timeline of one tween: delay, loops and their types, completion and rewinding.
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/tween_pool.h"

namespace engine::tween {

// Runs a tween's clock: step() uses up the delay, has begin() read the start values, then turns
// loopTime_ into a value fraction for write(), loop by loop, until the last loop completes and the
// unused time is returned. The place in the timeline is kept in delayTime_, loopTime_ and
// completedLoops_, which rewind() and replay() zero and finish() runs out. State is updated before
// a callback fires, since the callback may pause or kill the tween.
void Tween::setTarget(const Handled* target) {
    targetLife_.watch(target);
}

float Tween::fullDuration() const {
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return delay_ + duration_ * static_cast<float>(std::max(loops, 1));
}

Tween::Extras& Tween::extras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

Tween::Callbacks& Tween::callbacks() {
    return extras().callbacks;
}

void Tween::setEaseShape(float overshoot, float period) {
    // The defaults (bit for bit: a -0 period is kept) need no block.
    if (!extras_ && overshoot == kDefaultOvershoot && period == 0 && !std::signbit(period)) return;
    Extras& e = extras();
    e.overshoot = overshoot;
    e.period = period;
}

void Tween::fire(SmallFunction<void()> Callbacks::*which) {
    if (!extras_) return;
    const SmallFunction<void()>& fn = extras_->callbacks.*which;
    if (fn && !killed()) fn();
}

float Tween::step(float dt) {
    setState(kSteady, false);
    // The whole dt goes back, so a sequence moves on to its next member in the same frame.
    if (killed() || complete()) return dt;
    if (paused()) return -1;
    if (targetGone()) {
        kill();
        return dt;
    }
    float t = dt;
    if (delayTime_ < delay_) {
        delayTime_ += t;
        if (delayTime_ < delay_) return -1;
        t = delayTime_ - delay_;
        delayTime_ = delay_;
    }
    if (!started()) {
        begin();
        setState(kStarted, true);
        fire(&Callbacks::onStart);
        if (killed()) return -1;
    }
    const int total = std::max(loops, 1);
    loopTime_ += t;
    // With duration 1, loops 3, loopTime_ 0.8 and dt 1.5, the sum 2.3 ends two loops, leaving 1.3
    // and then 0.3, and the third is written at 0.3.
    for (;;) {
        const bool instant = duration_ < kInstant;
        if (!instant && loopTime_ < duration_) {
            setState(kSteady, steadyOptions());  // before the write, which may change them
            write(fractionAt(loopTime_ / duration_, completedLoops_));
            return -1;
        }
        const float over = instant ? loopTime_ : loopTime_ - duration_;
        if (loops >= 0 && completedLoops_ + 1 >= total) {
            // completedLoops_ is still the index of the loop now ending. In a yoyo of two loops
            // that is 1, an odd loop, so the time fraction turns from 1 to 0 and the value ends at
            // its start.
            write(fractionAt(1, completedLoops_));
            ++completedLoops_;
            loopTime_ = duration_;
            setState(kComplete, true);
            fire(&Callbacks::onStepComplete);
            fire(&Callbacks::onComplete);
            return over;
        }
        if (instant) {  // endless and instant: show the end of the loop and wait for the next frame
            write(fractionAt(1, completedLoops_));
            loopTime_ = 0;
            return -1;
        }
        // Callbacks at the end of a loop see the loop's end value.
        write(fractionAt(1, completedLoops_));
        ++completedLoops_;
        loopTime_ = over;
        if (loopType_ == LoopType::Incremental) advanceIncrement();
        fire(&Callbacks::onStepComplete);
        if (killed() || paused()) return -1;
    }
}

void Tween::rewind() {
    if (killed()) return;
    // Before begin() has run there are no start values to write back.
    if (started()) {
        resetIncrement();
        writeStart();
    }
    delayTime_ = 0;
    loopTime_ = 0;
    completedLoops_ = 0;
    setState(kComplete, false);
    setState(kPaused, true);
    setState(kSteady, false);
}

void Tween::replay() {
    if (killed()) return;
    // The next step then calls begin() and fires onStart again.
    setState(kStarted, false);
    setState(kSteady, false);
    delayTime_ = 0;
    loopTime_ = 0;
    completedLoops_ = 0;
    setState(kComplete, false);
    setState(kPaused, false);
}

void Tween::finish() {
    if (killed() || complete()) return;
    if (targetGone()) {
        kill();
        return;
    }
    if (!started()) {
        begin();
        setState(kStarted, true);
    }
    // Index of the loop to end on: 2 for loops 3, or the current loop when endless.
    const int last = loops < 0 ? completedLoops_ : std::max(loops, 1) - 1;
    if (loopType_ == LoopType::Incremental)
        for (int i = completedLoops_; i < last; ++i) advanceIncrement();
    write(fractionAt(1, last));
    completedLoops_ = last + 1;
    delayTime_ = delay_;
    loopTime_ = duration_;
    setState(kComplete, true);
    setState(kSteady, false);
    fire(&Callbacks::onComplete);
}

// Only sets flags, so a step() whose callback killed the tween can still test killed() afterwards.
void Tween::kill() {
    if (!killed()) noteLeaving();
    setState(kKilled, true);
}

void Tween::setTimeMode(TimeMode mode) {
    // Told before timeMode_ changes, as the pool's clock counts need both the old and the new
    // mode.
    if (pool_) pool_->clockChanged(timeMode_, mode);
    timeMode_ = mode;
}

void Tween::noteLeaving() {
    if (pool_) pool_->leaving_ = true;
}

}  // namespace engine::tween
