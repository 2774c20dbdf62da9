// The brain on the render camera: each frame, after LateUpdate, it takes its pose and field of
// view from the active virtual camera. With no live virtual camera it leaves the camera alone.
#pragma once

#include "engine/component.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraBrain : public Component {
  public:
    static void Reflect(TypeBuilder<CameraBrain>& t);

    // The virtual camera that drives this brain now; nullptr when none is live.
    VirtualCamera* activeCamera() const;
    // Copies the active virtual camera's pose and lens now (the rig does it every frame).
    void apply();

    void Awake() override;
};

}  // namespace engine
