// Engine subsystems that take part in the frame (physics, UI events, tweens). The world calls the
// hooks at their fixed places in the frame; subsystems are created on first use, in that order.
#pragma once

namespace engine {

class World;

class System {
public:
    explicit System(World& world) : world_(world) {}
    virtual ~System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // Inside each physics step, after every FixedUpdate and before any physicsStep: motion that
    // the step's contacts must see (physics-step tweens).
    virtual void beforePhysics(float /*dt*/) {}
    // Inside each physics step, after every beforePhysics: simulate and report contacts.
    virtual void physicsStep(float /*dt*/) {}
    // After the frame's input snapshot, before Update: pointer events.
    virtual void afterInput() {}
    // After routines and delayed calls: tweens and other per-frame animation.
    virtual void advance(float /*dt*/, float /*realDt*/) {}
    // After LateUpdate, before destructions: state the renderer and next frame read (particles).
    virtual void lateAdvance(float /*dt*/, float /*realDt*/) {}

protected:
    World& world() const { return world_; }

private:
    World& world_;
};

}  // namespace engine
