// One shot of the lane stress scene: a damped, gravity-free sphere held at its speed by an impulse
// each physics step; its trigger takes a hit point off the first walker it touches.
#pragma once

#include <glm/vec3.hpp>

#include "engine/component.h"

class LaneStressDirector;
namespace engine {
class Rigidbody;
}

class LaneProjectile : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<LaneProjectile>& t);

    static constexpr float kSpeed = 25.f;
    static constexpr int kLifeSteps = 300;
    static constexpr float kFarZ = 110.f;
    static constexpr float kFarX = 80.f;

    // Activates the shot at `from`, moving along `heading` (unit length, horizontal).
    void Fire(const glm::vec3& from, const glm::vec3& heading);
    void End();
    bool Live() const { return live_; }

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    friend class LaneStressDirector;
    // What each physics step reads comes first, next to the component's own fields, so that a
    // crowded lane's steps touch as few lines of each shot as they can.
    bool live_ = false;
    int age_ = 0;
    glm::vec3 heading_{0, 0, 1};
    engine::Handle<engine::Rigidbody> body_;
    engine::Handle<LaneStressDirector> director_;
};
