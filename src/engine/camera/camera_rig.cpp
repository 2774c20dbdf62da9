// The camera rig's frame work.
#include "engine/camera/camera_rig.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"

namespace engine {

void CameraRig::track(CameraBrain& brain) {
    brains_.track(brain);
}

void CameraRig::track(VirtualCamera& camera) {
    cameras_.track(camera);
}

VirtualCamera* CameraRig::activeCamera() {
    VirtualCamera* best = nullptr;
    cameras_.forEachLive([&best](VirtualCamera& v) {
        // Activation numbers come from one growing counter, so equal priorities are settled the
        // same way whatever the walk order: of cameras with priority and activation 10/3, 10/5 and
        // 5/9, the second wins.
        if (!best || v.priority > best->priority ||
            (v.priority == best->priority && v.activationOrder() > best->activationOrder()))
            best = &v;
    });
    return best;
}

void CameraRig::lateAdvance(float, float) {
    brains_.forEachLive([](CameraBrain& b) { b.apply(); });
}

}  // namespace engine
