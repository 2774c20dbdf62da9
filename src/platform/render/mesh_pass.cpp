// MeshPass: instanced, lit primitive meshes.
#include "platform/render/mesh_pass.h"

#include <cstring>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace platform {

namespace {

// Lighting is worked out per vertex: the objects are small on screen, and a software renderer
// pays for every pixel of a lit fragment shader many times over.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uEye;
uniform vec3 uFogColor;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
    vec3 n = normalize(iNormal * aNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 toEye = uEye - world.xyz;
    float dist = length(toEye);
    // A soft rim keeps dark sides readable against the ground.
    float rim = pow(1.0 - max(dot(n, toEye / max(dist, 1e-4)), 0.0), 3.0) * 0.18;
    vec3 c = iColor.rgb * (ambient + diffuse * uLightColor) + rim;
    float fog = clamp((dist - 30.0) / 90.0, 0.0, 0.85);
    vColor = vec4(mix(c, uFogColor, fog) * iColor.a, iColor.a);
    gl_Position = uViewProj * world;
}
)";

// Lighting and fog arrive interpolated in vColor, its rgb already multiplied by alpha, so nothing
// is left to work out per pixel.
const char* kFragment = R"(#version 330 core
in vec4 vColor;
out vec4 frag;
void main() { frag = vColor; }
)";

}  // namespace

// Names still at 0 were never created and are skipped, so this also suits a pass whose init
// failed. The GL context must still be current; program_ deletes itself afterwards.
MeshPass::~MeshPass() {
    for (auto& s : shapes_) {
        if (s.vao) glDeleteVertexArrays(1, &s.vao);
        if (s.vbo) glDeleteBuffers(1, &s.vbo);
        if (s.ibo) glDeleteBuffers(1, &s.ibo);
    }
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool MeshPass::init(std::string& error) {
    if (!program_.build(kVertex, kFragment, error)) return false;
    // Created before the loop because each shape's vertex array records this buffer as the source
    // of its instance attributes. It gets its storage in draw, once the number of instances is
    // known.
    glGenBuffers(1, &instanceVbo_);
    for (int i = 0; i < kPrimitiveCount; ++i) {
        const MeshData data = buildPrimitive(static_cast<Primitive>(i));
        // The shape's index is its Primitive value; buckets_ uses the same index, which is how
        // draw pairs instances with geometry.
        Shape& s = shapes_[static_cast<std::size_t>(i)];
        glGenVertexArrays(1, &s.vao);
        // Bound first so that the attribute setup and the index buffer binding below are recorded
        // in it; draw then only has to bind the vertex array.
        glBindVertexArray(s.vao);
        glGenBuffers(1, &s.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &s.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        s.indexCount = static_cast<int>(data.indices.size());

        // Attributes 0 and 1 keep the shape's own buffer, since glVertexAttribPointer captures
        // whichever array buffer is bound when it is called. The pointers set from here on read
        // the shared instance buffer.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
        // A mat4 attribute takes four locations in a row, one per column: iModel fills 2 to 5, and
        // column 3 starts 48 bytes in. The divisor of 1 moves on once per instance instead of once
        // per vertex.
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(static_cast<GLuint>(2 + c));
            glVertexAttribPointer(
                static_cast<GLuint>(2 + c), 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(sizeof(float) * 4 * static_cast<std::size_t>(c)));
            glVertexAttribDivisor(static_cast<GLuint>(2 + c), 1);
        }
        // iNormal fills locations 6 to 8 with three floats per column. InstanceData is 29 tightly
        // packed floats, 116 bytes, so the normal matrix begins at byte 64 and its last column at
        // 88.
        for (int c = 0; c < 3; ++c) {
            glEnableVertexAttribArray(static_cast<GLuint>(6 + c));
            glVertexAttribPointer(
                static_cast<GLuint>(6 + c), 3, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(offsetof(InstanceData, normal) +
                                        sizeof(float) * 3 * static_cast<std::size_t>(c)));
            glVertexAttribDivisor(static_cast<GLuint>(6 + c), 1);
        }
        glEnableVertexAttribArray(9);
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(InstanceData, color)));
        glVertexAttribDivisor(9, 1);
    }
    glBindVertexArray(0);
    return true;
}

void MeshPass::draw(const RenderList& list) {
    // Clearing keeps the vectors' storage, so a steady scene stops allocating after the first
    // frames.
    for (auto& b : buckets_) b.clear();
    auto add = [&](Primitive p, const glm::mat4& model, const glm::vec4& color) {
        InstanceData d;
        std::memcpy(d.model, glm::value_ptr(model), sizeof d.model);
        // Normals need the inverse transpose to stay perpendicular under uneven scaling: a model
        // stretched by 2 along x scales the normal's x by 0.5. The vertex shader normalizes the
        // result.
        const glm::mat3 n = glm::inverseTranspose(glm::mat3(model));
        std::memcpy(d.normal, glm::value_ptr(n), sizeof d.normal);
        std::memcpy(d.color, glm::value_ptr(color), sizeof d.color);
        buckets_[static_cast<std::size_t>(p)].push_back(d);
    };
    if (list.groundPlane)
        // Slightly below zero so that a scene's own floor at y = 0 wins the depth test.
        add(Primitive::Plane,
            glm::scale(glm::translate(glm::mat4(1), {0, -0.02f, 0}), glm::vec3(40, 1, 40)),
            list.groundColor);
    for (const auto& m : list.meshes) add(m.mesh, m.model, m.color);

    // The glUniform calls act on the program in use, so this has to come before them.
    program_.use();
    const glm::mat4 viewProj = list.camera.projection * list.camera.view;
    glUniformMatrix4fv(program_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    // The direction is the way the light travels, as the shader negates it before comparing it
    // with the normal. It must not be zero, or normalizing it divides by zero.
    glUniform3fv(program_.uniform("uLightDir"), 1,
                 glm::value_ptr(glm::normalize(list.lightDirection)));
    glUniform3fv(program_.uniform("uLightColor"), 1, glm::value_ptr(list.lightColor));
    glUniform3fv(program_.uniform("uSky"), 1, glm::value_ptr(list.skyAmbient));
    glUniform3fv(program_.uniform("uGround"), 1, glm::value_ptr(list.groundAmbient));
    glUniform3fv(program_.uniform("uEye"), 1, glm::value_ptr(list.camera.position));
    // Fog takes the clear colour, so distant meshes fade towards the background. Its share is 0 up
    // to 30 units from the eye, 0.5 at 75 and held at 0.85 from 106.5.
    glUniform3fv(program_.uniform("uFogColor"), 1, glm::value_ptr(glm::vec3(list.clearColor)));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // Our view is left-handed: a face whose edges wind counter-clockwise about its outward normal
    // appears clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    std::size_t total = 0;
    for (const auto& b : buckets_) total += b.size();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // The buffer only grows, to twice what is needed: 100 instances reserve room for 200, and a
    // later frame with 150 reuses it. The name stays the same, so the vertex arrays remain valid.
    if (total > instanceCapacity_) {
        instanceCapacity_ = total * 2;
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)), nullptr,
                     GL_STREAM_DRAW);
    }
    // Counted in instances, not bytes. The shapes' runs lie one after another in the buffer: after
    // a first run of 3, the next starts at byte 348.
    std::size_t offset = 0;
    for (int i = 0; i < kPrimitiveCount; ++i) {
        const auto& b = buckets_[static_cast<std::size_t>(i)];
        if (b.empty()) continue;
        // Relies on instanceVbo_ still being bound: binding a vertex array does not change the
        // array buffer binding, so it lasts through the loop.
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(InstanceData)),
                        static_cast<GLsizeiptr>(b.size() * sizeof(InstanceData)), b.data());
        const Shape& s = shapes_[static_cast<std::size_t>(i)];
        glBindVertexArray(s.vao);
        // The instance attributes were set up at offset 0; point them at this shape's run.
        const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
        // GL 3.3 has no instanced draw that starts at a chosen instance, so the pointers are moved
        // instead. The locations and layout here must match those set in init.
        const std::size_t base = offset * sizeof(InstanceData);
        for (int c = 0; c < 4; ++c)
            glVertexAttribPointer(
                static_cast<GLuint>(2 + c), 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(base + sizeof(float) * 4 * static_cast<std::size_t>(c)));
        for (int c = 0; c < 3; ++c)
            glVertexAttribPointer(
                static_cast<GLuint>(6 + c), 3, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(base + offsetof(InstanceData, normal) +
                                        sizeof(float) * 3 * static_cast<std::size_t>(c)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
        // Planes and quads are one-sided surfaces people look at from either side.
        const bool flat =
            i == static_cast<int>(Primitive::Plane) || i == static_cast<int>(Primitive::Quad);
        if (flat) glDisable(GL_CULL_FACE);
        // The index type must match the 16-bit indices uploaded in init; the null pointer is an
        // offset of 0 into the index buffer held by the vertex array.
        glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(b.size()));
        if (flat) glEnable(GL_CULL_FACE);
        offset += b.size();
    }
    glBindVertexArray(0);
    // Culling is switched off again for whatever is drawn next, while depth testing and depth
    // writes are left on.
    glDisable(GL_CULL_FACE);
}

}  // namespace platform
