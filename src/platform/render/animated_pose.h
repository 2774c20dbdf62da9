// Procedural poses for animated figures (the game ships no rigs): walking bob, idle breathing,
// win hops, aiming leans and death falls, applied to the meshes under an animator.
#pragma once

#include <string_view>

#include <glm/mat4x4.hpp>

namespace engine {
class Animator;
}

namespace platform {

// The pose as a transform in the figure's own frame (x right, y up, z forward, origin at the
// feet), for a pose name and how far into it (0 to 1). Identity for names we do not know.
glm::mat4 poseTransform(std::string_view pose, float phase, float time);

// `model` (a mesh's world matrix) moved by the animator's current pose about the animator's
// object.
glm::mat4 posedModel(const engine::Animator& animator, const glm::mat4& model);

}  // namespace platform
