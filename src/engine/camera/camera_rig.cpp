// The camera rig's frame work.
#include "engine/camera/camera_rig.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"

namespace engine {

// Lists the brains and virtual cameras that have joined, and once a frame has each live brain pull
// its pose; virtual cameras move only through that pull.
void CameraRig::track(CameraBrain& brain) {
    brains_.track(brain);
}

void CameraRig::track(VirtualCamera& camera) {
    cameras_.track(camera);
}

std::vector<VirtualCamera*> CameraRig::liveCameras() {
    return cameras_.live();
}

void CameraRig::lateAdvance(float, float) {
    for (CameraBrain* b : brains_.live()) b->apply();
}

}  // namespace engine
