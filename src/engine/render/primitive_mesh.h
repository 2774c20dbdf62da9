// The built-in meshes a renderer can draw; the game ships no model files.
#pragma once

#include "engine/reflect/field_codec.h"

namespace engine {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad };

}  // namespace engine

HOLDFAST_ENUM_NAMES(engine::PrimitiveMesh, "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad");
