// Tween references: options and control through the pool, doing nothing once the tween is gone.
#include "engine/tween/tween_ref.h"

#include "engine/tween/tween_pool.h"

namespace engine::tween {

// Looks the tween up afresh on each call: the lock fails once the pool is gone, and get() answers
// null for a killed tween or a slot with a newer generation. The pointer is for immediate use,
// since a later sweep may free the tween.
Tween* TweenRef::tween() const {
    auto pool = pool_.lock();
    return pool ? pool->get(id_) : nullptr;
}

bool TweenRef::isPlaying() const {
    Tween* t = tween();
    return t && !t->paused() && !t->complete();
}

// Also false once a completed auto-kill tween has been killed, so polling for the end this way
// needs setAutoKill(false).
bool TweenRef::isComplete() const {
    Tween* t = tween();
    return t && t->complete();
}

float TweenRef::fullDuration() const {
    Tween* t = tween();
    return t ? t->fullDuration() : 0.f;
}

int TweenRef::completedLoops() const {
    Tween* t = tween();
    return t ? t->completedLoops() : 0;
}

// Both shape values are written each time, so a second call with the ease alone puts overshoot and
// period back to their defaults.
TweenRef& TweenRef::setEase(Ease ease, float overshootOrAmplitude, float period) {
    if (Tween* t = tween()) {
        t->setEase(ease);
        t->setEaseShape(overshootOrAmplitude, period);
    }
    return *this;
}

TweenRef& TweenRef::setLoops(int loops, LoopType type) {
    if (Tween* t = tween()) {
        // Any negative count becomes the one endless value: -5 is stored as -1, while 3 stays 3.
        t->loops = loops < 0 ? -1 : loops;
        t->setLoopType(type);
    }
    return *this;
}

TweenRef& TweenRef::setDelay(float seconds) {
    if (Tween* t = tween()) t->setDelay(seconds);
    return *this;
}

TweenRef& TweenRef::setDuration(float seconds) {
    if (Tween* t = tween()) t->setDuration(seconds);
    return *this;
}

TweenRef& TweenRef::setRelative(bool relative) {
    if (Tween* t = tween()) t->relative = relative;
    return *this;
}

TweenRef& TweenRef::setSnapping(bool snapping) {
    if (Tween* t = tween()) t->setSnapping(snapping);
    return *this;
}

TweenRef& TweenRef::setAutoKill(bool autoKill) {
    if (Tween* t = tween()) t->autoKill = autoKill;
    return *this;
}

TweenRef& TweenRef::setTimeMode(TimeMode mode) {
    if (Tween* t = tween()) t->setTimeMode(mode);
    return *this;
}

TweenRef& TweenRef::setTarget(const Handled& target) {
    if (Tween* t = tween()) t->setTarget(&target);
    return *this;
}

// Holds one function per event: a second call replaces the first, and on a gone tween the function
// is simply dropped.
TweenRef& TweenRef::onStart(SmallFunction<void()> fn) {
    if (Tween* t = tween()) t->callbacks().onStart = std::move(fn);
    return *this;
}

TweenRef& TweenRef::onStepComplete(SmallFunction<void()> fn) {
    if (Tween* t = tween()) t->callbacks().onStepComplete = std::move(fn);
    return *this;
}

TweenRef& TweenRef::onComplete(SmallFunction<void()> fn) {
    if (Tween* t = tween()) t->callbacks().onComplete = std::move(fn);
    return *this;
}

void TweenRef::kill(bool complete) {
    if (Tween* t = tween()) {
        // Finishing comes first, while the tween is still live. A callback that kills it here does
        // no harm to t, as killed tweens are freed only in the pool's sweep.
        if (complete) t->finish();
        t->kill();
    }
}

void TweenRef::rewind() {
    if (Tween* t = tween()) t->rewind();
}

void TweenRef::restart() {
    if (Tween* t = tween()) {
        t->rewind();
        // rewind() leaves the tween paused, so without this it would stay at its start.
        t->setPaused(false);
    }
}

void TweenRef::replay() {
    if (Tween* t = tween()) t->replay();
}

void TweenRef::pause() {
    if (Tween* t = tween()) t->setPaused(true);
}

void TweenRef::play() {
    if (Tween* t = tween()) t->setPaused(false);
}

void TweenRef::complete() {
    if (Tween* t = tween()) t->finish();
}

}  // namespace engine::tween
