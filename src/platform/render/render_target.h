// An offscreen framebuffer (RGBA8 colour, 24-bit depth) to draw into and read pixels back from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)creates the target at `size` if it differs. False with `error` when the driver refuses it
    // (too large for the GL implementation, out of memory).
    bool ensure(glm::ivec2 size, std::string& error);
    void bind() const;
    glm::ivec2 size() const { return size_; }
    // The colour pixels, RGBA, top row first (the order image files use), alpha forced opaque.
    std::vector<std::uint8_t> readPixels() const;
    unsigned framebuffer() const { return fbo_; }

  private:
    void release();
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    glm::ivec2 size_{0};
};

// The largest width and height a render target may have on this GL implementation.
int maxRenderTargetSize();

}  // namespace platform
