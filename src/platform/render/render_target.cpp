// RenderTarget: framebuffer object with renderbuffers.
#include "platform/render/render_target.h"

#include <algorithm>
#include <cstring>

#include <epoxy/gl.h>

namespace platform {

// Owns a framebuffer with one colour and one depth renderbuffer, and reads the colour back as
// image rows. ensure comes first: it keeps a target of the right size or replaces it, after which
// bind directs drawing into it and readPixels fetches the result. The three GL names and the size
// are set and cleared together, so a zero size means there is nothing to read. Every step,
// destruction included, needs the GL context current.
RenderTarget::~RenderTarget() {
    release();
}

// Zeroing the names makes a second call harmless and lets ensure clean up a half-built target with
// it.
void RenderTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    size_ = {0, 0};
}

int maxRenderTargetSize() {
    GLint rb = 0, dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &rb);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    // One limit serves both directions, so the smallest wins: a viewport maximum of 16384 x 8192
    // gives 8192 for the width too.
    return std::min({rb, dims[0], dims[1]});
}

bool RenderTarget::ensure(glm::ivec2 size, std::string& error) {
    if (fbo_ && size == size_) return true;
    // The old target goes before the new size is checked, so after a failure there is no target at
    // all.
    release();
    const int limit = maxRenderTargetSize();
    if (size.x <= 0 || size.y <= 0 || size.x > limit || size.y > limit) {
        error = "a render target of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                " pixels is beyond this GL's limit of " + std::to_string(limit);
        return false;
    }
    // Errors left by earlier GL calls are drained here, so that the one read below belongs to this
    // allocation.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    const GLenum glError = glGetError();
    // Leaves the default framebuffer bound, so callers must call bind before drawing into the new
    // target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE || glError != GL_NO_ERROR) {
        error = "the GL could not make a render target of " + std::to_string(size.x) + "x" +
                std::to_string(size.y) + " pixels";
        release();
        return false;
    }
    size_ = size;
    return true;
}

void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

std::vector<std::uint8_t> RenderTarget::readPixels() const {
    const auto w = static_cast<std::size_t>(size_.x), h = static_cast<std::size_t>(size_.y);
    std::vector<std::uint8_t> pixels(w * h * 4);
    if (pixels.empty()) return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Rows must be tightly packed to fit the vector: at width 3 a row is 12 bytes, and an
    // alignment of 8 would stretch it to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom-up; image files run top-down.
    std::vector<std::uint8_t> row(w * 4);
    // Swaps rows from the outside in; with 5 rows, 0 trades with 4 and 1 with 3, and the middle
    // one stays.
    for (std::size_t y = 0; y < h / 2; ++y) {
        std::uint8_t* a = &pixels[y * w * 4];
        std::uint8_t* b = &pixels[(h - 1 - y) * w * 4];
        std::memcpy(row.data(), a, w * 4);
        std::memcpy(a, b, w * 4);
        std::memcpy(b, row.data(), w * 4);
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

}  // namespace platform
