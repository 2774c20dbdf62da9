// Engine subsystems that take part in the frame. Each has a fixed slot, and the world runs the
// slots in the order World::frame documents, whatever order the systems were first asked for in.
// A subsystem is made on first use and lives as long as its world.
#pragma once

#include <cstddef>

namespace engine {

class World;

// One per frame system, in frame order. A new system takes a slot here and its place in
// World::frame; a thing the frame never calls is a Service instead.
enum class FrameSlot : std::size_t {
    Physics,    // PhysicsWorld: inside each fixed step, after FixedUpdate
    UiEvents,   // UiEvents: after the input snapshot (pointers), and again in the late pass
    Tweens,     // TweenManager: physics-step tweens before the physics, the rest after routines
    Animators,  // AnimatorSystem: after the tweens, so a tweened parameter shows this frame
    CameraRig,  // CameraRig: late pass, first, so the UI and particles see the final camera
    Particles,  // ParticleSimulator: late pass, after the layout
    Audio,      // AudioSystem: late pass, last, following what the frame left playing
    Count
};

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
    // After LateUpdate, before destructions: state the renderer and next frame read.
    virtual void lateAdvance(float /*dt*/, float /*realDt*/) {}

  protected:
    World& world() const { return world_; }

  private:
    World& world_;
};

}  // namespace engine
