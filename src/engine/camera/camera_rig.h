// The camera rig's frame work: after every LateUpdate (so followers read final positions and
// tweened offsets), every live brain copies its active virtual camera.
#pragma once

#include <cstdint>

#include "engine/system.h"

namespace engine {

class CameraRig : public System {
  public:
    static constexpr FrameSlot kSlot = FrameSlot::CameraRig;
    using System::System;

    void lateAdvance(float dt, float realDt) override;
    // A number that grows with each virtual-camera enable, to tell the last enabled among equals.
    std::uint64_t nextActivation() { return ++activations_; }

  private:
    std::uint64_t activations_ = 0;
};

}  // namespace engine
