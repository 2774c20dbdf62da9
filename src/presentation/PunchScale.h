// Hit feedback: a one-shot punch of the object's scale that never adds up when hits come fast.
#pragma once

#include <glm/vec3.hpp>

#include "engine/game_object.h"
#include "engine/tween/tween_ref.h"

class PunchScale : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<PunchScale>& t);

    bool punchOnStart = false;
    glm::vec3 punchVector{0.0f};
    float punchTime = 0.0f;
    int vibrato = 0;
    float elasticity = 0.0f;

    void Punch();

    void Start() override;

  private:
    // The last punch started here. Rewinding leaves a cut-short punch paused for good; it is
    // killed once rewound so that an object hit all level long does not pile them up.
    engine::tween::TweenRef _lastPunch;
};
