// The primitive meshes renderers draw (box, sphere, capsule, cylinder, plane, quad), built on the
// CPU.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

// Sizes follow the usual game-engine convention: box 1 × 1 × 1, sphere 1 across, capsule and
// cylinder 2 high and 1 across (along y), plane 10 × 10 facing +y, quad 1 × 1 facing -z. All are
// centred on their origin.
enum class Primitive : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Quad };
constexpr int kPrimitiveCount = 6;

// How finely a curved shape is cut: Coarse is for objects a few pixels across, where the extra
// triangles of the full mesh change nothing a player can see but still cost every vertex. Both
// have the same size; boxes, planes and quads are the same in both.
enum class Detail : std::uint8_t { Full, Coarse };
constexpr int kDetailCount = 2;

// Half the shape's size along x, y and z.
glm::vec3 primitiveExtent(Primitive p);

// Case-insensitive names ("Cube" is the box); false for names we do not draw.
bool parsePrimitive(std::string_view name, Primitive& out);

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Triangles wound so that the cross product of the first two edges points out of the surface.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

MeshData buildPrimitive(Primitive p, Detail detail = Detail::Full);

}  // namespace platform
