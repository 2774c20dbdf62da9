// What game code holds of a tween: a small copyable reference that reads as gone once the tween
// is killed (or its world is gone). Every call on a gone reference does nothing.
//
//   engine::tween::moveLocal(transform, {0, 2, 0}, 0.5f)
//       .setEase(Ease::OutBack)
//       .setLoops(-1, LoopType::Yoyo)
//       .onComplete([] { ... });
#pragma once

#include <memory>
#include "engine/small_function.h"

#include "engine/reflect/field_codec.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_id.h"

namespace engine::tween {

class TweenPool;

class TweenRef {
  public:
    TweenRef() = default;
    TweenRef(std::weak_ptr<TweenPool> pool, TweenId id) : pool_(std::move(pool)), id_(id) {}

    // The tween exists and has not been killed.
    bool active() const { return tween() != nullptr; }
    explicit operator bool() const { return active(); }
    // Active, not paused and not complete.
    bool isPlaying() const;
    bool isComplete() const;
    // Seconds of the whole run (delay and loops); infinity for endless loops.
    float fullDuration() const;
    int completedLoops() const;

    // ---- options: chain them right after making the tween
    TweenRef& setEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);
    // `loops` plays in all; -1: endless.
    TweenRef& setLoops(int loops, LoopType type = LoopType::Restart);
    TweenRef& setDelay(float seconds);
    // Seconds of one loop; a change while playing applies from the next step.
    TweenRef& setDuration(float seconds);
    TweenRef& setRelative(bool relative = true);
    TweenRef& setSnapping(bool snapping = true);
    // Off: the completed tween stays (paused at its end) to be rewound or replayed.
    TweenRef& setAutoKill(bool autoKill);
    TweenRef& setTimeMode(TimeMode mode);
    TweenRef& setRealTime(bool real = true) {
        return setTimeMode(real ? TimeMode::Real : TimeMode::Game);
    }
    // Ties the tween to an object or component: once that is destroyed the tween is killed.
    TweenRef& setTarget(const Handled& target);
    TweenRef& onStart(SmallFunction<void()> fn);
    TweenRef& onStepComplete(SmallFunction<void()> fn);
    TweenRef& onComplete(SmallFunction<void()> fn);

    // ---- control
    // Stops the tween where it is. With `complete`, it first jumps to its end and completes.
    void kill(bool complete = false);
    // Back to the start (delay included), paused there; start values are written back.
    void rewind();
    // Rewinds and plays again.
    void restart();
    // Plays again from where the target is now, towards the same end (a pooled object reusing
    // its tween instead of making one). Start values are read afresh and nothing is written
    // back, unlike restart(). Works on a completed tween kept by setAutoKill(false).
    void replay();
    void pause();
    void play();
    // Jumps to the end and completes (killed then unless auto-kill is off).
    void complete();

    TweenId id() const { return id_; }
    Tween* tween() const;
    bool operator==(const TweenRef& o) const { return id_ == o.id_; }

  protected:
    std::weak_ptr<TweenPool> pool_;
    TweenId id_;
};

}  // namespace engine::tween

// A tween reference as a component field: written as whether it still runs; never read from a
// file, and a template's copy starts with none (copies do not share tweens).
template <>
struct engine::FieldCodec<engine::tween::TweenRef> {
    static const char* kindName() { return "tween"; }
    static Json toJson(const engine::tween::TweenRef& r, const WriteContext&) {
        return Json{{"active", r.active()}};
    }
    static void fromJson(engine::tween::TweenRef&, const Json&, LoadContext&,
                         const std::string& p) {
        LoadContext::fail(p, "a tween is made at run time and cannot be given in a file");
    }
    static void copy(const engine::tween::TweenRef&, engine::tween::TweenRef& d, const CloneMap&) {
        d = {};
    }
};
