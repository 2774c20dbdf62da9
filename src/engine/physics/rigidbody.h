// Physics bodies: what makes a collider's contacts count, and for dynamic bodies the motion
// (velocity, drag, gravity, forces) that moves their object's transform each physics step.
#pragma once

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,           // mass-scaled, spread over the next physics step
    Acceleration,    // like Force, ignoring the mass
    Impulse,         // velocity += force / mass, at once
    VelocityChange,  // velocity += force, at once
};

class Rigidbody final : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    static void Reflect(TypeBuilder<Rigidbody>& t);

    float mass = 1;  // read as at least 1e-7, so that an impulse never divides by zero
    float drag = 0;  // per second: velocity shrinks by 1 / (1 + drag * dt) each step
    bool useGravity = true;
    // A kinematic body is moved by its transform (tweens, code); it still makes contacts count.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    glm::vec3 velocity{0};  // world units per second; ignored while kinematic

    // Inline: a crowd of scripted bodies calls this every physics step, and a call and a switch
    // cost more than the addition itself.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force) {
        if (isKinematic_) return;  // moved by its transform alone
        switch (mode) {
            case ForceMode::Force:
                pendingAcceleration_ += force / effectiveMass();
                break;
            case ForceMode::Acceleration:
                pendingAcceleration_ += force;
                break;
            case ForceMode::Impulse:
                velocity += force / effectiveMass();
                break;
            case ForceMode::VelocityChange:
                velocity += force;
                break;
        }
    }

    void OnEnable() override;
    void OnDisable() override;
    void engineDisabled() override;

  private:
    friend class PhysicsWorld;

    float effectiveMass() const {
        return mass >= 1e-7f ? mass : 1e-7f;  // also catches NaN
    }

    PhysicsWorld* physics_ = nullptr;  // set while registered; cleared by the world's teardown
    int slot_ = -1;
    glm::vec3 pendingAcceleration_{0};  // Force / Acceleration modes, applied at the next step
    bool isKinematic_ = false;
};

}  // namespace engine

HOLDFAST_ENUM_NAMES(engine::ForceMode, "Force", "Acceleration", "Impulse", "VelocityChange");
