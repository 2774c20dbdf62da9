// The render camera's brain: copies the active virtual camera.
#include "engine/camera/camera_brain.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_rig.h"
#include "engine/camera/virtual_camera.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

// Puts the active virtual camera's pose and lens on the render camera. Awake() joins the rig,
// which then calls apply() every frame while the brain is live.
HOLDFAST_REGISTER_COMPONENT(CameraBrain);

void CameraBrain::Reflect(TypeBuilder<CameraBrain>& t) {
    t.enabledField();
}

void CameraBrain::Awake() {
    world().system<CameraRig>().track(*this);
}

VirtualCamera* CameraBrain::activeCamera() const {
    return VirtualCamera::active(world());
}

void CameraBrain::apply() {
    VirtualCamera* v = activeCamera();
    if (!v) return;
    // Has to come before the copies below, which read the virtual camera's transform and would
    // otherwise get its previous pose.
    v->applyPose();
    transform().setPosition(v->transform().position());
    transform().setRotation(v->transform().rotation());
    if (auto* cam = getComponent<Camera>()) cam->fieldOfView = v->fieldOfView;
}

}  // namespace engine
