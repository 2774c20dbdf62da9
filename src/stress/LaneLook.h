// How the lane stress scene's things look: a mesh on a child object, so that its scale leaves the
// parent's colliders as they are.
#pragma once

#include <glm/vec3.hpp>

#include "engine/reflect/value.h"
#include "engine/render/primitive_mesh.h"

namespace engine {
class GameObject;
}

void addLaneLook(engine::GameObject& parent, engine::PrimitiveMesh mesh, const glm::vec3& scale,
                 const engine::Color& color);
