// Draws mesh instances lit by one directional light and a sky/ground ambient, one instanced draw
// call per primitive shape.
#pragma once

#include <array>
#include <string>
#include <vector>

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
    // Draws `meshes` (plus the list's ground plane) into the bound framebuffer, depth-tested.
    void draw(const RenderList& list);

  private:
    struct Shape {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    struct InstanceData {
        float model[16];
        float normal[9];
        float color[4];
    };

    GlProgram program_;
    std::array<Shape, kPrimitiveCount> shapes_{};
    unsigned instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::array<std::vector<InstanceData>, kPrimitiveCount> buckets_;
};

}  // namespace platform
