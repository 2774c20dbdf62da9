// Rays: a world-space origin and a unit direction, as a camera builds them from a screen point.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};  // unit length

    glm::vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
