// The tween system of a world: owns every tween and plays them once per frame, after routines and
// delayed calls and before LateUpdate, game-time tweens on scaled time, real-time ones unscaled;
// physics-step tweens play inside each physics step instead.
// Game code reaches it through the helpers in tweens.h; it is made on first use.
#pragma once

#include <memory>
#include <utility>

#include "engine/random.h"
#include "engine/system.h"
#include "engine/tween/sequence_ref.h"
#include "engine/tween/tween_pool.h"
#include "engine/tween/tween_ref.h"

namespace engine::tween {

class TweenManager final : public System {
  public:
    static constexpr engine::FrameSlot kSlot = engine::FrameSlot::Tweens;
    explicit TweenManager(World& world);
    ~TweenManager() override;

    // Takes a new tween (its first step is in this frame's tween phase when made before it).
    TweenRef add(std::unique_ptr<Tween> tween);
    template <class T, class... Args>
    TweenRef make(Args&&... args) {
        return add(std::make_unique<T>(std::forward<Args>(args)...));
    }
    SequenceRef sequence();

    // Kills every tween at once; with `complete`, stand-alone ones first jump to their ends.
    void killAll(bool complete = false);
    // Kills the stand-alone tweens of `target`; answers how many.
    int kill(const Handled& target, bool complete = false);
    // Rewinds the stand-alone tweens of `target` to their starts, delays included, paused there.
    // Tweens inside sequences are left alone. Answers how many.
    int rewindAll(const Handled& target);
    // Live tweens, sequence members included.
    int count() const { return pool_->liveCount(); }

    // The tweens' own random numbers (shake directions), seeded the same every run and apart
    // from the world's stream so that effects never shift the game's draws.
    Random& random() { return random_; }

    void beforePhysics(float dt) override;
    void advance(float dt, float realDt) override;

  private:
    std::shared_ptr<TweenPool> pool_;
    Random random_{0x7eed5eed};
};

}  // namespace engine::tween
