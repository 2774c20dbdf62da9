// Draws sprites (shapes computed per pixel in the shader), label textures and particles as
// quads, in the order given, blended, with one draw call per run of the same kind and
// texture (labels share atlas pages, so a run of labels is one draw). Each kind has its own shader
// program: a software renderer runs every branch of a shader for every pixel, so one program
// holding all shapes would cost them all everywhere.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/gl_program.h"
#include "platform/render/sprite_kind.h"
#include "platform/render/stream_buffer.h"

namespace platform {

struct SpriteQuad {
    glm::vec3 origin;  // lower-left corner
    glm::vec3 axisX;
    glm::vec3 axisY;
    glm::vec4 color;
    SpriteKind kind;
    float param;
    unsigned texture;          // a label's atlas page (kind Text); 0 for the rest
    glm::vec4 uv{0, 0, 1, 1};  // the label's rectangle on its page: left, top, right, bottom
};

// One corner of a quad as the shader reads it, with the quad's data: shape holds the kind and its
// parameter (the third is spare), uv the label's rectangle on its page.
struct SpriteVertex {
    float corner[2], origin[3], axisX[3], axisY[3], color[4], shape[3], uv[4];
};

class SpritePass {
  public:
    SpritePass() = default;
    ~SpritePass();
    SpritePass(const SpritePass&) = delete;
    SpritePass& operator=(const SpritePass&) = delete;

    bool init(std::string& error);
    // Draws into the bound framebuffer. depthTest: against the scene's depth, without writing it.
    void draw(const std::vector<SpriteQuad>& quads, const glm::mat4& viewProj, bool depthTest);

  private:
    GlProgram* program(SpriteKind kind);
    // With the vertex array bound: element indices for at least `quads` quads.
    void growIndices(std::size_t quads);

    static constexpr int kKinds = 25;
    std::unique_ptr<GlProgram> programs_[kKinds];
    std::string buildError_;
    unsigned vao_ = 0, indexBuffer_ = 0, whiteTexture_ = 0;
    std::size_t indexQuads_ = 0;
    StreamBuffer vertices_;
    std::vector<SpriteVertex> staging_;
};

}  // namespace platform
