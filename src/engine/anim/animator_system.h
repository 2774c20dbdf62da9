// The world's animator system: the controllers read so far (each file once per world) and the
// per-frame advance of every enabled animator.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/handle.h"
#include "engine/system.h"

namespace engine {

class Animator;

class AnimatorSystem final : public System {
  public:
    static constexpr FrameSlot kSlot = FrameSlot::Animators;
    explicit AnimatorSystem(World& world) : System(world) {}

    // Makes `name` answer with this controller (tests and code-made controllers).
    void addController(const std::string& name, std::shared_ptr<const AnimatorController> c);
    // The named controller, read from its file on first use; nullptr (logged once) when it is
    // missing or bad.
    std::shared_ptr<const AnimatorController> controller(const std::string& name);

    void enlist(Animator& a);
    void advance(float dt, float realDt) override;

  private:
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
    std::vector<Handle<Animator>> animators_;
};

}  // namespace engine
