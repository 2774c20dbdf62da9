// MeshPass: instanced, lit primitive meshes.
#include "platform/render/mesh_pass.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/mesh_selection.h"

namespace platform {

namespace {

// Lighting is worked out per vertex: the objects are small on screen, and a software renderer
// pays for every pixel of a lit fragment shader many times over.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCopy;
uniform sampler2D uInstances;
uniform int uBase;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uEye;
uniform vec3 uFogColor;
out vec4 vColor;
void main() {
    // This copy's instance: eight texels in a row of the instance texture.
    int id = uBase + int(aCopy + 0.5);
    ivec2 t = ivec2((id % PER_ROW) * 8, id / PER_ROW);
    mat4 iModel = mat4(texelFetch(uInstances, t, 0), texelFetch(uInstances, t + ivec2(1, 0), 0),
                       texelFetch(uInstances, t + ivec2(2, 0), 0),
                       texelFetch(uInstances, t + ivec2(3, 0), 0));
    mat3 iNormal = mat3(texelFetch(uInstances, t + ivec2(4, 0), 0).xyz,
                        texelFetch(uInstances, t + ivec2(5, 0), 0).xyz,
                        texelFetch(uInstances, t + ivec2(6, 0), 0).xyz);
    vec4 iColor = texelFetch(uInstances, t + ivec2(7, 0), 0);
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

// The colour arrives lit, fogged and multiplied by its alpha, so there is nothing left to do per
// pixel.
const char* kFragment = R"(#version 330 core
in vec4 vColor;
out vec4 frag;
void main() { frag = vColor; }
)";

// A vertex of one of the copies of a shape in its vertex buffer.
struct CopyVertex {
    // Must stay the first member: init points the position at byte 0 and takes the normal's offset
    // from MeshVertex alone.
    MeshVertex v;
    // Which copy the vertex belongs to, as a float because it is fed as a float attribute. The
    // shader rounds it back to an integer and adds uBase to find the instance.
    float copy;
};

}  // namespace

// Names still at zero are skipped, so a pass whose init failed or never ran can be destroyed.
// Otherwise the GL context must still be current here.
MeshPass::~MeshPass() {
    for (auto& s : shapes_) {
        if (s.vao) glDeleteVertexArrays(1, &s.vao);
        if (s.vbo) glDeleteBuffers(1, &s.vbo);
        if (s.ibo) glDeleteBuffers(1, &s.ibo);
    }
    if (instanceTexture_) glDeleteTextures(1, &instanceTexture_);
}

bool MeshPass::init(std::string& error) {
    // The shader reads 16 model, 12 normal and 4 colour floats as eight texels of four, so padding
    // or a new member would shift every later instance.
    static_assert(sizeof(InstanceData) == sizeof(float) * 4 * kTexels);
    // GLSL wants #version ahead of everything else, so the define is slipped in after it. The 18
    // skips the source's own first line, 17 characters and its newline; changing that line means
    // changing this number.
    const std::string vertex = std::string("#version 330 core\n#define PER_ROW ") +
                               std::to_string(kPerRow) + "\n" + (kVertex + 18);
    if (!program_.build(vertex.c_str(), kFragment, error)) return false;
    glGenTextures(1, &instanceTexture_);
    glBindTexture(GL_TEXTURE_2D, instanceTexture_);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and its fetches useless.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    for (int i = 0; i < kShapes; ++i) {
        // Undoes the numbering primitive * kDetailCount + detail that draw uses, so both must
        // change together.
        const MeshData data = buildPrimitive(static_cast<Primitive>(i / kDetailCount),
                                             static_cast<Detail>(i % kDetailCount));
        Shape& s = shapes_[static_cast<std::size_t>(i)];
        // Copies of the shape side by side, each reading its own instance, so a crowd is drawn
        // in a few plain draws: a software renderer runs an instanced draw as a draw per
        // instance.
        const std::size_t n = data.vertices.size();
        // Indices are 16 bits wide, so all copies together may have at most 65536 vertices. A box
        // has 24, which would allow 2730 copies, and kMaxCopies cuts that to 128.
        s.copies = static_cast<int>(
            std::clamp<std::size_t>(65536 / std::max<std::size_t>(n, 1), 1, kMaxCopies));
        std::vector<CopyVertex> vertices;
        std::vector<std::uint16_t> indices;
        vertices.reserve(n * static_cast<std::size_t>(s.copies));
        indices.reserve(data.indices.size() * static_cast<std::size_t>(s.copies));
        for (int c = 0; c < s.copies; ++c) {
            for (const MeshVertex& v : data.vertices)
                vertices.push_back({v, static_cast<float>(c)});
            // Each copy's indices are shifted past the vertices of the copies before it: vertex 5
            // of a box's copy 3 is 3 * 24 + 5 = 77.
            for (std::uint16_t index : data.indices)
                indices.push_back(
                    static_cast<std::uint16_t>(index + n * static_cast<std::size_t>(c)));
        }
        glGenVertexArrays(1, &s.vao);
        glBindVertexArray(s.vao);
        glGenBuffers(1, &s.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(CopyVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(CopyVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(CopyVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(CopyVertex),
                              reinterpret_cast<void*>(offsetof(CopyVertex, copy)));
        glGenBuffers(1, &s.ibo);
        // The vertex array records this binding, so it has to happen while s.vao is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                     indices.data(), GL_STATIC_DRAW);
        s.indexCount = static_cast<int>(data.indices.size());
    }
    // Unbound so that a later index buffer binding elsewhere does not end up in the last shape's
    // vertex array.
    glBindVertexArray(0);
    return true;
}

void MeshPass::draw(const RenderList& list, glm::ivec2 pixels) {
    const glm::mat4 viewProj = list.camera.projection * list.camera.view;
    const MeshSelection selection(viewProj, list.camera.projection, pixels);
    // Slightly below zero so that a scene's own floor at y = 0 wins the depth test.
    const glm::mat4 ground =
        glm::scale(glm::translate(glm::mat4(1), {0, -0.02f, 0}), glm::vec3(40, 1, 40));
    const std::size_t count = list.meshes.size() + (list.groundPlane ? 1 : 0);
    // The list's meshes, then the ground: drawn after a scene's own floor, the ground fails the
    // depth test wherever that floor covers it, and those pixels are not shaded twice.
    auto instance = [&](std::size_t i, Primitive& mesh, const glm::mat4*& model,
                        const glm::vec4*& color) {
        // The index one past the list stands for the ground. The pointers refer to the list or to
        // `ground` above, so no matrix is copied.
        if (i == list.meshes.size()) {
            mesh = Primitive::Plane;
            model = &ground;
            color = &list.groundColor;
            return;
        }
        const MeshInstance& m = list.meshes[i];
        mesh = m.mesh;
        model = &m.model;
        color = &m.color;
    };

    // Sorted by shape in two passes (count, then place), so the frame allocates nothing once
    // the buffers have grown to the crowd.
    std::array<std::size_t, kShapes> runs{};
    // Remembers each instance's shape so the placing pass need not select again. Shape numbers
    // must stay below kHidden.
    shapeOf_.assign(count, kHidden);
    Primitive mesh{};
    const glm::mat4* model = nullptr;
    const glm::vec4* color = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        instance(i, mesh, model, color);
        const auto detail = selection.select(mesh, *model);
        if (!detail) continue;
        const auto shape = static_cast<std::uint8_t>(static_cast<int>(mesh) * kDetailCount +
                                                     static_cast<int>(*detail));
        shapeOf_[i] = shape;
        ++runs[shape];
    }
    std::array<std::size_t, kShapes> next{};
    // Turns counts into starting places: runs of 2, 0 and 3 start at 0, 2 and 2. The last start
    // plus the last count is the total.
    std::exclusive_scan(runs.begin(), runs.end(), next.begin(), std::size_t{0});
    staging_.resize(next.back() + runs.back());
    for (std::size_t i = 0; i < count; ++i) {
        if (shapeOf_[i] == kHidden) continue;
        instance(i, mesh, model, color);
        // Each placement moves its shape's slot on by one, so instances of a shape keep their list
        // order and the ground stays last among the planes of its detail.
        InstanceData& d = staging_[next[shapeOf_[i]]++];
        std::memcpy(d.model, glm::value_ptr(*model), sizeof d.model);
        // Keeps normals perpendicular to their surface under uneven scaling: a stretch by 2 along
        // x scales the normal's x by a half. The shader normalises the result.
        const glm::mat3 n = glm::inverseTranspose(glm::mat3(*model));
        for (int c = 0; c < 3; ++c)
            std::memcpy(d.normal[c], glm::value_ptr(n[c]), sizeof(float) * 3);
        std::memcpy(d.color, glm::value_ptr(*color), sizeof d.color);
    }

    program_.use();
    glUniformMatrix4fv(program_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    // The shader takes the dot product with the negated direction, so this points the way the
    // light travels, and it must have unit length for the diffuse term to stay within 1.
    glUniform3fv(program_.uniform("uLightDir"), 1,
                 glm::value_ptr(glm::normalize(list.lightDirection)));
    glUniform3fv(program_.uniform("uLightColor"), 1, glm::value_ptr(list.lightColor));
    glUniform3fv(program_.uniform("uSky"), 1, glm::value_ptr(list.skyAmbient));
    glUniform3fv(program_.uniform("uGround"), 1, glm::value_ptr(list.groundAmbient));
    glUniform3fv(program_.uniform("uEye"), 1, glm::value_ptr(list.camera.position));
    // Fog fades towards the clear colour, so distant meshes melt into the background.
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

    // The instances as rows of texels; the texture only grows, so a steady crowd re-specifies
    // nothing.
    drawn_ = staging_.size();
    // Rounds up to whole rows: 300 instances need 3 rows, and staging_ is padded to 384 entries
    // because the upload reads full rows and would run past the end of the vector.
    const std::size_t rows = (drawn_ + kPerRow - 1) / kPerRow;
    staging_.resize(rows * kPerRow);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, instanceTexture_);
    if (rows > textureRows_) {
        // Twice the rows needed now, so 3 rows reserve 6. The new storage starts without contents,
        // which is fine as the whole frame is uploaded next.
        textureRows_ = rows * 2;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kPerRow * kTexels,
                     static_cast<GLsizei>(textureRows_), 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    if (rows)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPerRow * kTexels, static_cast<GLsizei>(rows),
                        GL_RGBA, GL_FLOAT, staging_.data());
    glUniform1i(program_.uniform("uInstances"), 0);
    const GLint base = program_.uniform("uBase");
    // Recomputes each run's start as the loop goes, because `next` was moved to the runs' ends
    // while placing.
    std::size_t offset = 0;
    for (int i = 0; i < kShapes; ++i) {
        const std::size_t n = runs[static_cast<std::size_t>(i)];
        if (!n) continue;
        const Shape& s = shapes_[static_cast<std::size_t>(i)];
        glBindVertexArray(s.vao);
        // Planes and quads are one-sided surfaces people look at from either side.
        const auto p = static_cast<Primitive>(i / kDetailCount);
        const bool flat = p == Primitive::Plane || p == Primitive::Quad;
        if (flat) glDisable(GL_CULL_FACE);
        // A run longer than the shape's copies takes several draws: 300 instances with 128 copies
        // go as 128, 128 and 44, with uBase at offset, offset + 128 and offset + 256.
        for (std::size_t done = 0; done < n; done += static_cast<std::size_t>(s.copies)) {
            const std::size_t batch = std::min(n - done, static_cast<std::size_t>(s.copies));
            glUniform1i(base, static_cast<GLint>(offset + done));
            // The copies lie one after another in the index buffer, so a shorter count draws just
            // the first `batch` of them.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch) * s.indexCount,
                           GL_UNSIGNED_SHORT, nullptr);
        }
        if (flat) glEnable(GL_CULL_FACE);
        offset += n;
    }
    glBindVertexArray(0);
    // Culling is left off for whatever is drawn next, while depth testing stays enabled.
    glDisable(GL_CULL_FACE);
}

}  // namespace platform
