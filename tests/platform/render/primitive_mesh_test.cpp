// Primitive meshes: closed shapes wound outward, normals matching the faces they sit on.
#include "platform/render/primitive_mesh.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace {

using platform::Primitive;

// Builds each primitive at its detail levels and checks the geometry that drawing and culling
// depend on: valid indices, outward winding, unit normals and agreed sizes. It also holds coarse
// curved shapes to a triangle budget and checks how names map to primitives. The meshes are built
// on the CPU, so no window or graphics context is needed.
TEST(PrimitiveMesh, TrianglesFaceTheirNormalsAndIndicesStayInRange) {
    for (int i = 0; i < platform::kPrimitiveCount * platform::kDetailCount; ++i) {
        // One counter walks all pairs: the quotient picks the shape and the remainder the detail,
        // so SCOPED_TRACE(i) is enough to name the failing pair.
        const auto p = static_cast<Primitive>(i / platform::kDetailCount);
        const auto detail = static_cast<platform::Detail>(i % platform::kDetailCount);
        const platform::MeshData m = platform::buildPrimitive(p, detail);
        SCOPED_TRACE(i);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            // This has to stop the test on failure, because the same indices are used to read
            // vertices just below.
            for (int k = 0; k < 3; ++k)
                ASSERT_LT(m.indices[t + static_cast<std::size_t>(k)], m.vertices.size());
            const auto& a = m.vertices[m.indices[t]];
            const auto& b = m.vertices[m.indices[t + 1]];
            const auto& c = m.vertices[m.indices[t + 2]];
            // The cross product of two edges points to the side from which a, b, c run
            // counterclockwise, and its length is twice the triangle's area, so zero means a
            // collapsed triangle.
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            ASSERT_GT(glm::length(face), 0.f) << "degenerate triangle " << t / 3;
            // The culling in the renderer relies on this winding.
            EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.f) << "triangle " << t / 3;
        }
        for (const auto& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
    }
}

TEST(PrimitiveMesh, SizesFollowTheUsualConvention) {
    struct Case {
        Primitive p;
        glm::vec3 extent;  // half sizes along x, y, z
    } cases[] = {{Primitive::Box, {0.5f, 0.5f, 0.5f}},    {Primitive::Sphere, {0.5f, 0.5f, 0.5f}},
                 {Primitive::Capsule, {0.5f, 1.f, 0.5f}}, {Primitive::Cylinder, {0.5f, 1.f, 0.5f}},
                 {Primitive::Plane, {5.f, 0.f, 5.f}},     {Primitive::Quad, {0.5f, 0.5f, 0.f}}};
    for (const auto& c : cases) {
        // The extent the renderer culls by is the mesh's, at every detail.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(platform::primitiveExtent(c.p)[k], c.extent[k]);
        for (auto detail : {platform::Detail::Full, platform::Detail::Coarse}) {
            // The bounds start inside out so that the first vertex replaces both.
            glm::vec3 hi(-1e9f), lo(1e9f);
            for (const auto& v : platform::buildPrimitive(c.p, detail).vertices) {
                hi = glm::max(hi, v.position);
                lo = glm::min(lo, v.position);
            }
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(hi[k], c.extent[k], 1e-4f) << static_cast<int>(c.p) << " axis " << k;
                // The low side must mirror the high one, which keeps each mesh centred on its
                // origin: a capsule runs from -1 to 1 along y.
                EXPECT_NEAR(lo[k], -c.extent[k], 1e-4f) << static_cast<int>(c.p) << " axis " << k;
            }
        }
    }
}

TEST(PrimitiveMesh, CoarseCurvesHaveAtMostTwoThirdsOfTheTriangles) {
    for (Primitive p : {Primitive::Sphere, Primitive::Capsule, Primitive::Cylinder}) {
        const auto full = platform::buildPrimitive(p, platform::Detail::Full).indices.size();
        const auto coarse = platform::buildPrimitive(p, platform::Detail::Coarse).indices.size();
        // Index counts stand in for triangle counts, at three each. Multiplying across keeps
        // coarse / full <= 2 / 3 in whole numbers, with no rounding.
        EXPECT_LE(coarse * 3, full * 2) << static_cast<int>(p);
    }
}

TEST(PrimitiveMesh, NamesParseWithoutCase) {
    Primitive p;
    ASSERT_TRUE(platform::parsePrimitive("Cube", p));
    EXPECT_EQ(p, Primitive::Box);
    ASSERT_TRUE(platform::parsePrimitive("CAPSULE", p));
    EXPECT_EQ(p, Primitive::Capsule);
    EXPECT_FALSE(platform::parsePrimitive("teapot", p));
}

}  // namespace
