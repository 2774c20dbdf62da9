// InstanceBuffer: a growing stream buffer and its instance attributes.
#include "platform/render/instance_buffer.h"

#include <epoxy/gl.h>

namespace platform {

InstanceBuffer::~InstanceBuffer() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

void InstanceBuffer::init() {
    if (!buffer_) glGenBuffers(1, &buffer_);
}

void InstanceBuffer::upload(const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (bytes > capacity_) {
        // Room to grow, so a crowd that builds up frame by frame does not reallocate each time.
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void InstanceBuffer::point(std::span<const InstanceAttribute> attributes, std::size_t stride,
                           std::size_t base, bool enable) {
    for (const InstanceAttribute& a : attributes) {
        if (enable) {
            glEnableVertexAttribArray(a.location);
            glVertexAttribDivisor(a.location, 1);
        }
        glVertexAttribPointer(a.location, a.floats, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(base + a.offset));
    }
}

}  // namespace platform
