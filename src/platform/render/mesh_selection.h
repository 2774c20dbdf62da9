// Which mesh instances a frame draws, and how finely: those wholly outside the view are left
// out, and those a few pixels across take the coarse mesh. Both answers are conservative: an
// instance is dropped only when no part of its box can reach the screen.
#pragma once

#include <array>
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/primitive_mesh.h"

namespace platform {

class MeshSelection {
  public:
    // Below this radius on screen, in pixels, of the sphere around an instance's box, it is
    // drawn coarse: the two meshes then differ by well under a pixel at the edges.
    static constexpr float kCoarseBelowPixels = 16;

    // `projection` apart from `viewProj` because the size on screen needs its scale alone;
    // `pixels` is the size of the framebuffer drawn into.
    MeshSelection(const glm::mat4& viewProj, const glm::mat4& projection, glm::ivec2 pixels);

    // Nothing when the instance is out of view, else the detail to draw it at.
    std::optional<Detail> select(Primitive mesh, const glm::mat4& model) const;

  private:
    glm::mat4 viewProj_;
    std::array<glm::vec4, 6> planes_{};  // inside: dot(plane.xyz, p) + plane.w >= 0
    float pixelsPerUnit_ = 0;            // on screen, of a unit at w = 1
};

}  // namespace platform
