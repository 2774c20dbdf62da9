// Storage and per-frame stepping of every tween of one world. Stand-alone tweens step in creation
// order; members of a sequence are stepped by their sequence.
#pragma once

#include <memory>
#include <vector>

#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_id.h"

namespace engine::tween {

class TweenPool {
  public:
    TweenPool() = default;
    ~TweenPool();
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    // Takes a new tween. It steps from the next step() on (a tween made during a step waits for
    // the next one, so callbacks never change the list being walked).
    TweenId add(std::unique_ptr<Tween> tween);
    // The live tween with this id, or nullptr once it was killed.
    Tween* get(TweenId id) const;
    TweenId idOf(const Tween* tween) const;

    // Plays every stand-alone tween for its clock's delta; completed auto-kill tweens are killed;
    // killed ones are freed (sequence members with their sequence).
    // Physics-step tweens are left to stepFixed.
    void step(float gameDt, float realDt, Log& log);
    // Plays the physics-step tweens for one step, with the same rules.
    void stepFixed(float dt, Log& log);

    // Kills every tween; with `complete`, stand-alone ones first jump to their end (callbacks run).
    void killAll(bool complete);
    // Kills the stand-alone tweens writing to `target`; answers how many.
    int killTarget(const void* target, bool complete);
    // Rewinds every stand-alone tween writing to `target` to its start (delay included), paused
    // there. Later tweens rewind first, so the value ends at the start of the earliest one.
    int rewindTarget(const void* target);
    // Live tweens, sequence members included.
    int liveCount() const;

  private:
    friend class Tween;
    struct Slot {
        std::unique_ptr<Tween> tween;
        std::uint32_t generation = 1;
    };
    void freeTree(Tween* tween);
    void mergePending();
    // Drops appended tweens from the order and frees killed ones, if a pass may have left any.
    void sweep();
    void clockChanged(TimeMode from, TimeMode to);
    // One pass over the stand-alone tweens: `dtOf` points at a tween's delta, or is null for a
    // tween this pass does not play.
    template <class Dt>
    void stepPass(Dt&& dtOf, Log& log);
    template <class F>
    void eachStandAlone(F&& f);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<Tween*> order_;    // stand-alone tweens, creation order
    std::vector<Tween*> pending_;  // made since the last step
    // Set when a tween is killed or appended to a sequence: only then can a pass have anything
    // to drop from order_.
    bool leaving_ = false;
    // Tweens held (stand-alone or not, killed or not, until freed) that step on the frame's
    // clocks: none, and the frame's pass has nothing to play.
    int frameClockTweens_ = 0;
};

}  // namespace engine::tween
