// Test components for the physics tests: a recorder of trigger calls and small movers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/world.h"

// Writes "<label>:<Call>(<other object's name>)" for each trigger call into a shared list.
class ContactRecorder : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ContactRecorder>& t);
    std::vector<std::string>* out = nullptr;
    std::string label;
    std::function<void(ContactRecorder&, engine::Collider&)> onEnter;  // test hook

    void note(const char* call, engine::Collider& other) {
        if (out) out->push_back(label + ":" + call + "(" + other.gameObject().name() + ")");
    }
    void OnTriggerEnter(engine::Collider& other) override {
        note("Enter", other);
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerStay(engine::Collider& other) override { note("Stay", other); }
    void OnTriggerExit(engine::Collider& other) override { note("Exit", other); }
};

// Moves its object by `step` each frame, as a tween would between physics steps.
class FrameMover : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<FrameMover>& t);
    glm::vec3 step{0};
    void Update() override { transform().setPosition(transform().position() + step); }
};

// Pushes its body along its forward axis at every physics step, as a projectile does.
class ForwardPusher : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ForwardPusher>& t);
    float speed = 1;
    void FixedUpdate() override {
        if (auto* rb = getComponent<engine::Rigidbody>())
            rb->AddForce(transform().forward() * speed, engine::ForceMode::Impulse);
    }
};
