// Animated poses: a few lines of motion per pose name the animator controllers use.
#include "platform/render/animated_pose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace platform {

namespace {

constexpr float kTau = 6.2831853f;

float smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

}  // namespace

glm::mat4 poseTransform(std::string_view pose, float phase, float time) {
    glm::mat4 m(1);
    if (pose == "walk") {
        // Two steps per cycle: a bob on each, a sway from foot to foot, a slight lean forward.
        const float step = std::sin(phase * kTau);
        m = glm::translate(m, {0, 0.06f * std::abs(step), 0});
        m = glm::rotate(m, glm::radians(5.f * step), {0, 0, 1});
        m = glm::rotate(m, glm::radians(6.f), {1, 0, 0});
    } else if (pose == "idle") {
        const float breath = std::sin(phase * kTau);
        m = glm::scale(m, {1 - 0.01f * breath, 1 + 0.02f * breath, 1 - 0.01f * breath});
    } else if (pose == "win") {
        // Hops with a squash on landing.
        const float hop = std::abs(std::sin(phase * kTau * 2));
        m = glm::translate(m, {0, 0.35f * hop, 0});
        m = glm::rotate(m, glm::radians(10.f * std::sin(time * 9)), {0, 1, 0});
        m = glm::scale(m, {1 + 0.06f * (1 - hop), 1 - 0.08f * (1 - hop), 1 + 0.06f * (1 - hop)});
    } else if (pose.starts_with("aim")) {
        // Leaning into the shot, with a small kick at the start of each cycle.
        const float kick = std::exp(-phase * 12);
        m = glm::rotate(m, glm::radians(8.f - 6.f * kick), {1, 0, 0});
        m = glm::translate(m, {0, 0, -0.05f * kick});
    } else if (pose == "deathForward" || pose == "deathBack" || pose == "death" || pose == "die") {
        const float fall = smooth(phase * 1.3f);
        const float sign = pose == "deathBack" ? -1.f : 1.f;
        m = glm::rotate(m, glm::radians(88.f * fall * sign), {1, 0, 0});
    }
    return m;
}

glm::mat4 posedModel(const engine::Animator& animator, const glm::mat4& model) {
    const std::string pose = animator.pose();
    if (pose.empty()) return model;
    const engine::Transform& t = animator.transform();
    // Where the figure's feet are in its own frame: the bottom of its own mesh when the animator
    // sits on the body, else the object's origin.
    float feet = 0;
    if (const auto* body = animator.gameObject().getComponent<engine::MeshRenderer>()) {
        const bool tall = body->mesh == engine::PrimitiveMesh::Capsule ||
                          body->mesh == engine::PrimitiveMesh::Cylinder;
        feet = (tall ? -1.f : -0.5f) * t.lossyScale().y;
    }
    const glm::mat4 frame = glm::translate(glm::mat4(1), t.position()) *
                            glm::mat4_cast(t.rotation()) *
                            glm::translate(glm::mat4(1), {0, feet, 0});
    const float time = static_cast<float>(animator.world().time().time);
    return frame * poseTransform(pose, animator.posePhase(), time) * glm::inverse(frame) * model;
}

float limbSwing(std::string_view part, std::string_view pose, float phase) {
    if (pose != "walk") return 0;
    // One cycle is two steps: each leg swings forward once, the other back meanwhile; the arms,
    // held out in front, bob a little out of step.
    const float s = std::sin(phase * kTau);
    if (part == "LegL") return 28.f * s;
    if (part == "LegR") return -28.f * s;
    if (part == "ArmL") return 7.f * std::cos(phase * kTau);
    if (part == "ArmR") return -7.f * std::cos(phase * kTau);
    return 0;
}

glm::mat4 swungLimb(const engine::Animator& animator, const engine::MeshRenderer& part,
                    const glm::mat4& model) {
    const float angle = limbSwing(part.gameObject().name(), animator.pose(), animator.posePhase());
    if (angle == 0) return model;
    const engine::Transform& figure = animator.transform();
    const glm::vec3 up = figure.rotation() * glm::vec3(0, 1, 0);
    const glm::vec3 middle = figure.position() + up * figure.lossyScale().y;
    const glm::vec3 a(model * glm::vec4(0, 1, 0, 1)), b(model * glm::vec4(0, -1, 0, 1));
    const glm::vec3 joint = glm::distance(a, middle) < glm::distance(b, middle) ? a : b;
    const glm::vec3 right = figure.rotation() * glm::vec3(1, 0, 0);
    return glm::translate(glm::mat4(1), joint) *
           glm::rotate(glm::mat4(1), glm::radians(angle), right) *
           glm::translate(glm::mat4(1), -joint) * model;
}

}  // namespace platform
