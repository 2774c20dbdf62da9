// Animators: play the states of a controller on each layer, move between them on triggers, bools
// and exit times, and tell the renderer which procedural pose to draw. The world's animator
// system advances every enabled animator once per frame, after routines and before LateUpdate,
// on game time.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/component.h"
#include "engine/recycler.h"

namespace engine {

class Animator final : public Component {
  public:
    static void Reflect(TypeBuilder<Animator>& t);

    std::string controller;  // controller name (see AnimatorController::pathFor)
    float speed = 1;

    // Uses this controller instead of the named one (tests, code-built objects).
    void setController(std::shared_ptr<const AnimatorController> c);
    // The controller in use, resolving `controller` on first need; nullptr when it has none.
    const AnimatorController* controllerData() const;

    // Jumps to `state` on `layer` at `normalizedTime` (1 = one full length; looping states wrap).
    // An unknown state or layer is logged and changes nothing.
    void play(const std::string& state, int layer = 0, float normalizedTime = 0);
    // play(state) on layer 0 from the start: the bindable "Play".
    void playState(const std::string& state) { play(state); }
    // Sets a trigger; it stays set until a transition uses it or it is reset.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;

    // The current state on a layer: its name ("" when none), its length in seconds at the
    // state's own speed, how far it has played (in lengths), and its pose.
    std::string stateName(int layer = 0) const;
    float currentStateLength(int layer = 0) const;
    float normalizedTime(int layer = 0) const;
    std::string pose(int layer = 0) const;
    // How far into the pose, 0 to 1: wraps for looping states, holds at 1 for the others.
    float posePhase(int layer = 0) const;
    // Every trigger name set so far, in order (read by tests and the driver).
    std::vector<std::string> triggerHistory() const {
        return {triggerHistory_.begin(), triggerHistory_.end()};
    }
    bool triggerSet(const std::string& name) const;

    // One frame: advance time, fire the animation events it passes, then take at most one
    // transition per layer. A looping state fires the events of at most kMaxPassesPerStep passes
    // (the latest) in one frame.
    static constexpr int kMaxPassesPerStep = 4;
    void advance(float dt);

    void Awake() override;
    void OnEnable() override;

  private:
    struct LayerState {
        int state = -1;
        float time = 0;  // normalized
    };
    void reset() const;
    bool holds(const AnimatorController::Transition& t, const LayerState& ls) const;
    const AnimatorController::State* current(int layer) const;
    void fireEvents(const AnimatorController::State& st, float from, float to);

    // Resolved from `controller` on first need, also from the const readers: the name may be set
    // after the animator woke (objects built in code).
    mutable std::shared_ptr<const AnimatorController> data_;
    mutable std::string loadedName_;
    mutable bool resolved_ = false;
    mutable std::vector<LayerState> layers_;
    // On the recycler: each walker's death sets a trigger on an animator that set none before.
    using Names = std::vector<std::string, recycler::Allocator<std::string>>;
    Names pending_;  // set triggers, in order
    mutable std::map<std::string, bool> bools_;
    Names triggerHistory_;
};

}  // namespace engine
