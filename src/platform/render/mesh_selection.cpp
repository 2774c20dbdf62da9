// MeshSelection: view culling and level of detail on an instance's world box.
#include "platform/render/mesh_selection.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace platform {

MeshSelection::MeshSelection(const glm::mat4& viewProj, const glm::mat4& projection,
                             glm::ivec2 pixels)
    : viewProj_(viewProj) {
    // The clip planes straight from the matrix: -w <= x, y, z <= w.
    const glm::vec4 rowW(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec4 row(viewProj[0][axis], viewProj[1][axis], viewProj[2][axis],
                            viewProj[3][axis]);
        planes_[static_cast<std::size_t>(2 * axis)] = rowW + row;
        planes_[static_cast<std::size_t>(2 * axis + 1)] = rowW - row;
    }
    pixelsPerUnit_ = std::max(std::abs(projection[0][0]) * static_cast<float>(pixels.x),
                              std::abs(projection[1][1]) * static_cast<float>(pixels.y)) *
                     0.5f;
}

std::optional<Detail> MeshSelection::select(Primitive mesh, const glm::mat4& model) const {
    // The world box around the shape's own box: each world axis gathers what every model axis
    // adds to it.
    const glm::vec3 e = primitiveExtent(mesh);
    const glm::vec3 centre(model[3]);
    const glm::vec3 half = glm::abs(glm::vec3(model[0])) * e.x +
                           glm::abs(glm::vec3(model[1])) * e.y +
                           glm::abs(glm::vec3(model[2])) * e.z;
    for (const glm::vec4& p : planes_) {
        const glm::vec3 n(p);
        if (glm::dot(n, centre) + p.w + glm::dot(glm::abs(n), half) < 0) return std::nullopt;
    }
    if (mesh == Primitive::Box || mesh == Primitive::Plane || mesh == Primitive::Quad)
        return Detail::Full;
    const float w = (viewProj_ * glm::vec4(centre, 1)).w;
    const float radius = glm::length(half);
    // Near the eye (or about it) the size on screen means nothing: draw it whole.
    if (w <= radius) return Detail::Full;
    return radius * pixelsPerUnit_ / w < kCoarseBelowPixels ? Detail::Coarse : Detail::Full;
}

}  // namespace platform
