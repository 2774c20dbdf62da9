// Virtual cameras: follow and aim stages, and which one is active.
#include "engine/camera/virtual_camera.h"

#include <cmath>

#include "engine/camera/camera_rig.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

HOLDFAST_REGISTER_COMPONENT(VirtualCamera);

// The activation number is left out, because OnEnable hands out a new one each time.
void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& t) {
    t.field("priority", &VirtualCamera::priority)
        .field("follow", &VirtualCamera::follow)
        .field("lookAt", &VirtualCamera::lookAt)
        .field("followOffset", &VirtualCamera::followOffset)
        .field("bindingMode", &VirtualCamera::bindingMode)
        .field("trackedObjectOffset", &VirtualCamera::trackedObjectOffset)
        .field("fieldOfView", &VirtualCamera::fieldOfView)
        .enabledField();
}

namespace {
// Keeps only the heading: the forward axis is flattened onto the ground plane and its angle from
// +z becomes a turn about world up. A forward of (1, 0, 0) gives 90 degrees.
glm::quat yawOf(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    // A forward that is straight up or down has no heading, so no turn is applied.
    if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(std::atan2(f.x, f.z), glm::vec3(0, 1, 0));
}

// The turn whose forward points along `dir`, with the world's up as the up hint.
glm::quat lookRotation(glm::vec3 dir, const glm::quat& fallback) {
    // Camera and aim point coincide: normalizing a zero vector would give NaNs.
    if (glm::length(dir) < 1e-6f) return fallback;
    dir = glm::normalize(dir);
    glm::vec3 up{0, 1, 0};
    if (std::abs(glm::dot(dir, up)) > 0.9999f) {  // straight up or down: keep the old up
        up = fallback * glm::vec3(0, 1, 0);
        // The old up can be vertical too; world z is then certain to be at right angles to dir.
        if (std::abs(glm::dot(dir, up)) > 0.9999f) up = {0, 0, 1};
    }
    // The order of the cross products keeps the basis right-handed, as quat_cast needs: up +y and
    // dir +z give right +x, the identity turn.
    const glm::vec3 right = glm::normalize(glm::cross(up, dir));
    const glm::vec3 trueUp = glm::cross(dir, right);
    return glm::quat_cast(glm::mat3(right, trueUp, dir));
}
}  // namespace

VirtualCamera::Pose VirtualCamera::pose() const {
    Pose p;
    p.position = transform().position();
    p.rotation = transform().rotation();
    p.fieldOfView = fieldOfView;
    if (Transform* f = follow.get()) {
        glm::vec3 offset = followOffset;
        // WorldSpace leaves the offset as it is. For a target turned 90 degrees about world up,
        // LockToTarget makes (0, 0, -10) into (-10, 0, 0).
        if (bindingMode == FollowBinding::LockToTarget)
            offset = f->rotation() * offset;
        else if (bindingMode == FollowBinding::LockToTargetWithWorldUp)
            offset = yawOf(f->rotation()) * offset;
        p.position = f->position() + offset;
    }
    // Aiming comes after following, because the direction is measured from the position the follow
    // stage has just set.
    if (Transform* l = lookAt.get()) {
        const glm::vec3 aim = l->position() + l->rotation() * trackedObjectOffset;
        p.rotation = lookRotation(aim - p.position, p.rotation);
    }
    return p;
}

void VirtualCamera::applyPose() {
    // The whole pose is worked out before either write, since pose() reads this same transform for
    // whatever has no target.
    const Pose p = pose();
    transform().setPosition(p.position);
    transform().setRotation(p.rotation);
}

void VirtualCamera::OnEnable() {
    CameraRig& rig = world().system<CameraRig>();
    // Taken anew on each enable, so switching a camera off and on puts it ahead of others of equal
    // priority.
    activation_ = rig.nextActivation();
    rig.track(*this);
}

VirtualCamera* VirtualCamera::active(World& world) {
    CameraRig* rig = world.findSystem<CameraRig>();  // every enabled camera has made the rig
    if (!rig) return nullptr;
    return rig->activeCamera();
}

}  // namespace engine
