// One stream buffer of per-instance data, uploaded whole each draw, and the attributes that read
// it. A pass draws runs of instances out of one upload by pointing the attributes at each run in
// turn (GL 3.3 and WebGL2 have no base instance).
#pragma once

#include <cstddef>
#include <span>

namespace platform {

struct InstanceAttribute {
    unsigned location;
    int floats;          // 1 to 4
    std::size_t offset;  // bytes into one instance's data
};

class InstanceBuffer {
  public:
    InstanceBuffer() = default;
    ~InstanceBuffer();
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;

    // Needs a current GL context.
    void init();
    // Binds the buffer and replaces its contents, growing it when `bytes` no longer fit.
    void upload(const void* data, std::size_t bytes);
    // With a vertex array and this buffer bound: each attribute reads one instance of `stride`
    // bytes at a time, starting `base` bytes in. `enable`: also turn them on and make them
    // advance once per instance (once per vertex array is enough).
    static void point(std::span<const InstanceAttribute> attributes, std::size_t stride,
                      std::size_t base, bool enable = false);

  private:
    unsigned buffer_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace platform
