// The camera rig's frame work: after every LateUpdate (so followers read final positions and
// tweened offsets), every live brain copies its active virtual camera.
#pragma once

#include <cstdint>

#include "engine/component_list.h"
#include "engine/system.h"

namespace engine {

class CameraBrain;
class VirtualCamera;

class CameraRig : public System {
  public:
    static constexpr FrameSlot kSlot = FrameSlot::CameraRig;
    using System::System;

    void lateAdvance(float dt, float realDt) override;
    // A number that grows with each virtual-camera enable, to tell the last enabled among equals.
    std::uint64_t nextActivation() { return ++activations_; }

    // Brains and virtual cameras join as they wake or enable; the rig walks only them each frame.
    void track(CameraBrain& brain);
    void track(VirtualCamera& camera);
    // The live virtual camera of highest priority, the last enabled among equals; none if none.
    VirtualCamera* activeCamera();

  private:
    std::uint64_t activations_ = 0;
    ComponentList<CameraBrain> brains_;
    ComponentList<VirtualCamera> cameras_;
};

}  // namespace engine
