// A tween that moves a 3D value along an offset path from its start (punches and shakes).
#pragma once

#include <cmath>
#include <utility>

#include "engine/tween/offset_path.h"
#include "engine/tween/tween.h"

namespace engine::tween {

template <class Access>
class PathTween final : public Tween {
  public:
    PathTween(Access access, OffsetPath path)
        : access_(std::move(access)), path_(std::move(path)) {}

  protected:
    void begin() override { start_ = access_.get(); }
    void write(float e) override {
        glm::vec3 v = start_ + path_.at(e);
        access_.set(snapping_ ? glm::round(v) : v);
    }
    void writeStart() override { access_.set(start_); }

  private:
    Access access_;
    OffsetPath path_;
    glm::vec3 start_{0};
};

}  // namespace engine::tween
