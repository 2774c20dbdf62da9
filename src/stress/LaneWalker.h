// One walker of the lane stress scene: an upright kinematic capsule walking straight to z = 0 on a
// linear tween that advances in the physics steps, with a few hit points.
#pragma once

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/tween/tween_ref.h"

class LaneStressDirector;

class LaneWalker : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<LaneWalker>& t);

    static constexpr int kHitPoints = 3;
    static constexpr float kSpeed = 3.f;

    int hitPoints = 0;

    // Activates the walker at `start` and sets it walking; the director keeps the pool.
    void Begin(const glm::vec3& start);
    // Stops and deactivates it; safe inside a trigger call.
    void End();
    bool Live() const { return live_; }
    // Takes one hit point; answers whether that killed it (the director is told either way).
    bool TakeHit();

    void OnDestroy() override;

  private:
    friend class LaneStressDirector;
    engine::tween::TweenRef walk_;
    engine::Handle<LaneStressDirector> director_;
    int liveIndex_ = -1;  // place in the director's live list while live
    bool live_ = false;
};
