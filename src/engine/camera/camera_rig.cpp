// The camera rig's frame work.
#include "engine/camera/camera_rig.h"

#include "engine/camera/camera_brain.h"
#include "engine/world.h"

namespace engine {

void CameraRig::lateAdvance(float, float) {
    for (CameraBrain* b : world().findObjectsOfType<CameraBrain>()) b->apply();
}

}  // namespace engine
