// One live particle, in world space, as the renderer draws it.
#pragma once

#include <glm/vec3.hpp>

#include "engine/reflect/value.h"

namespace engine {

struct Particle {
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

}  // namespace engine
