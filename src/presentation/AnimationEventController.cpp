// Clearing an animator flag on an animation event.
#include "presentation/AnimationEventController.h"

HOLDFAST_REGISTER_COMPONENT(AnimationEventController);

void AnimationEventController::Reflect(engine::TypeBuilder<AnimationEventController>& t) {
    t.readOnly("_animator", &AnimationEventController::_animator);
    t.op("AnimationCompleteEvent", &AnimationEventController::AnimationCompleteEvent);
}

void AnimationEventController::Start() {
    _animator = getComponent<engine::Animator>();
}

void AnimationEventController::AnimationCompleteEvent(const std::string& animationParameter) {
    // An event can come in the frame the object was made, before its Start.
    if (!_animator) _animator = getComponent<engine::Animator>();
    if (engine::Animator* a = _animator.get()) a->setBool(animationParameter, false);
}
