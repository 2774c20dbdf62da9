// Draws mesh instances lit by one directional light and a sky/ground ambient, a few draws per
// primitive shape and detail. Instances out of view are left out; small ones on screen
// take the coarse mesh.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/gl_program.h"
#include "platform/render/render_list.h"

namespace platform {

class MeshPass {
  public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Needs a current GL context. False with `error` set if the shaders do not build.
    bool init(std::string& error);
    // Draws `meshes` (plus the list's ground plane) into the bound framebuffer of `pixels`,
    // depth-tested.
    void draw(const RenderList& list, glm::ivec2 pixels);
    // Instances the last draw sent to GL, the ground included.
    std::size_t lastDrawn() const { return drawn_; }

  private:
    struct Shape {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;  // of one copy
        int copies = 1;
    };
    // One instance as kTexels texels of the instance texture; the normal matrix's columns padded.
    struct InstanceData {
        float model[16];
        float normal[3][4];
        float color[4];
    };
    static constexpr int kTexels = 8;
    static constexpr std::size_t kPerRow = 128;
    static constexpr std::size_t kMaxCopies = 128;

    static constexpr int kShapes = kPrimitiveCount * kDetailCount;
    static constexpr std::uint8_t kHidden = 0xff;

    GlProgram program_;
    std::array<Shape, kShapes> shapes_{};  // primitive * kDetailCount + detail
    unsigned instanceTexture_ = 0;
    std::size_t textureRows_ = 0;
    std::size_t drawn_ = 0;
    std::vector<std::uint8_t> shapeOf_;  // per instance of the frame: its shape, or kHidden
    std::vector<InstanceData> staging_;  // the frame's instances, grouped by shape
};

}  // namespace platform
