// One growing stream buffer, its contents replaced whole each frame, and the float attributes
// that read it.
#pragma once

#include <cstddef>

namespace platform {

struct VertexAttribute {
    unsigned location;
    int floats;          // 1 to 4
    std::size_t offset;  // bytes into one vertex's data
};

class StreamBuffer {
  public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Needs a current GL context.
    void init();
    // Binds the buffer and replaces its contents, growing it when `bytes` no longer fit.
    void upload(const void* data, std::size_t bytes);

  private:
    unsigned buffer_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace platform
