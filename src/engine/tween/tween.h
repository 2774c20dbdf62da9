// One running tween: its timeline (delay, duration, loops, ease), its callbacks and its target.
// Game code never holds a Tween; it holds a TweenRef, which reads as gone once the tween is killed.
#pragma once

#include <cstdint>
#include <memory>
#include "engine/small_function.h"

#include "engine/handle.h"
#include "engine/recycler.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_id.h"
#include "engine/tween/tween_types.h"

namespace engine::tween {

class Sequence;
class TweenPool;

class Tween {
  public:
    HOLDFAST_RECYCLED_ALLOCATION  // a level starts and ends tweens all the time
    Tween() = default;
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- options (set before the tween starts; later changes apply from the next step)
    // The four a steady step relies on are set through these, so that a change makes the next
    // step check them again (see kSteady).
    float duration() const { return duration_; }
    void setDuration(float seconds) { setOption(duration_, seconds); }
    float delay() const { return delay_; }
    void setDelay(float seconds) { setOption(delay_, seconds); }
    Ease ease() const { return ease_; }
    void setEase(Ease ease) { setOption(ease_, ease); }
    LoopType loopType() const { return loopType_; }
    void setLoopType(LoopType type) { setOption(loopType_, type); }
    // Written values are rounded to whole numbers.
    bool snapping() const { return snapping_; }
    void setSnapping(bool on) { snapping_ = on; }
    TimeMode timeMode() const { return timeMode_; }
    void setTimeMode(TimeMode mode);
    // The other options are plain members (loops, relative, autoKill), with the data at the end
    // of the class.

    // The callbacks and the shape of the back, elastic and flash eases live in a block of their
    // own, made when the first is set: most tweens (a walker's walk) have none, and inline they
    // would push the values a step writes through (declared by each kind of tween, after these
    // members) away from the timeline.
    struct Callbacks {
        SmallFunction<void()> onStart;  // once, when the delay is over and start values are read
        SmallFunction<void()> onStepComplete;  // at the end of every loop
        SmallFunction<void()> onComplete;      // when the last loop ends (never for a killed tween)
    };
    Callbacks& callbacks();
    // The eases' shape (see evaluate): overshoot or amplitude, and period.
    float overshoot() const { return extras_ ? extras_->overshoot : kDefaultOvershoot; }
    float period() const { return extras_ ? extras_->period : 0; }
    void setEaseShape(float overshoot, float period);

    // The object or component the tween writes to; once it is destroyed the tween is killed
    // before it can touch it again. A tween with no target lives until it completes or is killed.
    void setTarget(const Handled* target);
    const void* target() const { return targetLife_.target(); }
    bool targetGone() const { return targetLife_.gone(); }

    // ---- state
    bool started() const { return is(kStarted); }
    bool complete() const { return is(kComplete); }
    bool paused() const { return is(kPaused); }
    bool killed() const { return is(kKilled); }
    int completedLoops() const { return completedLoops_; }
    // Seconds played of the current loop (the delay not counted).
    float loopTime() const { return loopTime_; }
    Sequence* parent() const { return parent_; }
    TweenId id() const { return id_; }
    // Whole length: delay plus every loop; infinity for endless loops.
    virtual float fullDuration() const;

    // ---- driving (the manager and sequences call these)
    // Plays `dt` seconds. Answers the time left over when the tween completed during this step
    // (>= 0), or a negative number while it is still running.
    virtual float step(float dt);
    // Back to the start, delay included, paused there. Started tweens write their start values.
    virtual void rewind();
    // Back to the start without writing anything, playing: the start values are read afresh
    // from the target at the next step, as when the tween first started.
    virtual void replay();
    // Jumps to the end, writes the end values and completes (callbacks included).
    virtual void finish();
    void setPaused(bool p) { setState(kPaused, p); }
    // Marks the tween dead; no callback runs. Sequences kill their members with them.
    virtual void kill();

  protected:
    // Reads the start values from the target (and, in relative mode, makes the end values).
    virtual void begin() = 0;
    // Writes the value at value fraction `e` (ease and loop type applied, so the loop itself
    // does not matter).
    virtual void write(float e) = 0;
    // Writes the start values read by begin().
    virtual void writeStart() = 0;
    // Incremental loops: the loop that just ended becomes the base of the next.
    virtual void advanceIncrement() {}
    virtual void resetIncrement() {}

    // The value fraction for time fraction `f` of loop `loop`, ease and loop type applied.
    // Inline: it is on every step of every tween, and the linear ease then costs no call.
    float fractionAt(float f, int loop) const {
        return evaluate(ease_, backwards(loop) ? 1 - f : f, overshoot(), period());
    }
    // A yoyo's odd loops play backwards.
    bool backwards(int loop) const { return loopType_ == LoopType::Yoyo && loop % 2 == 1; }
    // Runs one of the callbacks, if it is set and the tween still lives.
    void fire(SmallFunction<void()> Callbacks::*which);

    // Below this a loop counts as instant, so a zero-length endless tween cannot spin a frame away.
    static constexpr float kInstant = 1e-6f;

    // The state, a bit each in one byte, so that the pool tells the steady step by one read.
    enum StateBit : std::uint8_t {
        kStarted = 1 << 0,
        kComplete = 1 << 1,
        kPaused = 1 << 2,
        kKilled = 1 << 3,
        kMember = 1 << 4,       // appended to a sequence (parent_ is set)
        kOwnTimeline = 1 << 5,  // a kind that plays a timeline of its own (sequences)
        // The last step wrote inside the loop, past the delay, of a loop longer than an instant,
        // with the linear ease playing forwards: until the loop ends, the steady step need only
        // add the time. Cleared by anything that could make one of those untrue (the options
        // above, rewinding, replaying, finishing, any step that is not a steady one).
        kSteady = 1 << 6,
    };
    bool is(StateBit bit) const { return (state_ & bit) != 0; }
    void setState(StateBit bit, bool on) {
        state_ = static_cast<std::uint8_t>(on ? state_ | bit : state_ & ~bit);
    }

  private:
    friend class Sequence;
    friend class TweenPool;
    // The step of nearly every tween on nearly every frame: stand-alone, started, past its
    // delay, not paused, its target alive, and still inside the loop it plays, so it only
    // writes. Does the same float operations in the same order as step() would, which it
    // leaves everything else to: answers false, having changed nothing, for any other case.
    // Always inlined into the pool's walk: with both cases in it, GCC would keep it out of line
    // and every walk step would pay a call.
    [[gnu::always_inline]] bool stepWithinLoop(float dt) {
        if (state_ == (kStarted | kSteady)) [[likely]] {
            if (targetGone()) return false;
            const float time = loopTime_ + dt;
            if (!(time < duration_)) return false;
            loopTime_ = time;
            write(time / duration_);  // see steadyOptions
            return true;
        }
        // Not (yet) known to be steady: everything is checked.
        if (state_ != kStarted) return false;
        if (delayTime_ < delay_ || duration_ < kInstant || targetGone()) return false;
        const float time = loopTime_ + dt;
        if (!(time < duration_)) return false;
        loopTime_ = time;
        const float f = time / duration_;
        if (steadyOptions()) {
            setState(kSteady, true);
            write(f);
        } else {
            write(fractionAt(f, completedLoops_));
        }
        return true;
    }
    // Past the delay, with the linear ease playing forwards: with a loop longer than an instant,
    // what lets the next step be a steady one. Time never goes below +0, so inside a loop the
    // time fraction lies in [0, 1], where that ease is the fraction itself (its clamp would
    // change nothing).
    bool steadyOptions() const {
        return !(delayTime_ < delay_) && ease_ == Ease::Linear && !backwards(completedLoops_);
    }
    template <class T>
    void setOption(T& option, T value) {
        option = value;
        setState(kSteady, false);
    }
    // Tells the pool its stand-alone list may have something to drop (a kill, an append).
    void noteLeaving();

    // ---- the data, placed for the steady step. It reads the vtable pointer and the state,
    // clock and snapping bytes after it; then the link of the target's watch and the loop's time
    // and length, which end this class so that the values the write needs (declared first by
    // each kind of tween) follow at once: 32 bytes together (see targetLife_). What only starting,
    // changing or ending a loop reads lies between the two.
  protected:
    std::uint8_t state_ = 0;
    TimeMode timeMode_ = TimeMode::Game;  // through setTimeMode: the pool counts the clocks
    bool snapping_ = false;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;

  public:
    bool relative = false;  // end = start + the given value, taken when the tween starts
    bool autoKill = true;   // killed when it completes; off: it stays, complete, to be replayed
    int loops = 1;          // -1: endless

  protected:
    float delay_ = 0;
    float delayTime_ = 0;
    int completedLoops_ = 0;

  private:
    Sequence* parent_ = nullptr;  // structural: a sequence owns its members and outlives them
    TweenId id_;
    TweenPool* pool_ = nullptr;  // the pool owning this tween; it outlives it
    struct Extras {
        // Tweens with callbacks are made on every hit.
        HOLDFAST_RECYCLED_ALLOCATION
        Callbacks callbacks;
        float overshoot = kDefaultOvershoot;
        float period = 0;
    };
    Extras& extras();
    std::unique_ptr<Extras> extras_;  // made when a callback or an ease's shape is first set
    // The target, told by it when it is destroyed. The steady step reads only the watch's last
    // member (its link). The class is 96 bytes, so with blocks handed out 16-byte aligned the 32
    // bytes from that link to the write's values start on a 16-byte boundary and cross a cache
    // line at one placement in four.
    LifeWatch targetLife_;

  protected:
    float loopTime_ = 0;
    float duration_ = 0;
};

}  // namespace engine::tween
