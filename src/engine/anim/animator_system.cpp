// Animator system: controller cache and the frame's advance.
#include "engine/anim/animator_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/world.h"

namespace engine {

void AnimatorSystem::addController(const std::string& name,
                                   std::shared_ptr<const AnimatorController> c) {
    controllers_[name] = std::move(c);
}

std::shared_ptr<const AnimatorController> AnimatorSystem::controller(const std::string& name) {
    auto it = controllers_.find(name);
    if (it != controllers_.end()) return it->second;
    std::string error;
    auto c = AnimatorController::load(name, error);
    if (!c) world().log().error(error);
    controllers_[name] = c;  // a bad one is reported once, not on every copy of a template
    return c;
}

void AnimatorSystem::enlist(Animator& a) {
    for (const auto& h : animators_)
        if (h.get() == &a) return;
    animators_.emplace_back(&a);
}

void AnimatorSystem::advance(float dt, float) {
    // Animators enabled during this walk join at the back and advance from the next frame.
    const std::size_t n = animators_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i].get(); a && a->isActiveAndEnabled()) a->advance(dt);
    std::erase_if(animators_, [](const Handle<Animator>& h) {
        const Animator* a = h.get();
        return !a || !a->isActiveAndEnabled();
    });
}

}  // namespace engine
