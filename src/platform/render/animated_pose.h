// Procedural poses for animated figures (the game ships no rigs): walking bob, idle breathing,
// win hops, aiming leans and death falls, applied to the meshes under an animator.
#pragma once

#include <string_view>

#include <glm/mat4x4.hpp>

namespace engine {
class Animator;
class MeshRenderer;
}  // namespace engine

namespace platform {

// The pose as a transform in the figure's own frame (x right, y up, z forward, origin at the
// feet), for a pose name and how far into it (0 to 1). Identity for names we do not know.
glm::mat4 poseTransform(std::string_view pose, float phase, float time);

// `model` (a mesh's world matrix) moved by the animator's current pose about the animator's
// object.
glm::mat4 posedModel(const engine::Animator& animator, const glm::mat4& model);

// A gait needs legs: parts of a figure named LegL, LegR, ArmL and ArmR swing about their joints
// while it walks. The swing in degrees about the figure's right axis; 0 for any other part or
// pose (a falling figure goes stiff).
float limbSwing(std::string_view part, std::string_view pose, float phase);

// `model` of a limb turned by limbSwing about its joint: the end of the limb (a capsule or
// cylinder along its own y) nearer the figure's middle. Other parts come back unchanged.
glm::mat4 swungLimb(const engine::Animator& animator, const engine::MeshRenderer& part,
                    const glm::mat4& model);

}  // namespace platform
