// The receiver of "this clip is done" animation events: it switches the named animator flag off,
// so the animator leaves the state the flag held it in.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/game_object.h"

class AnimationEventController : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<AnimationEventController>& t);

    void AnimationCompleteEvent(const std::string& animationParameter);

    void Start() override;

  private:
    engine::Handle<engine::Animator> _animator;
};
