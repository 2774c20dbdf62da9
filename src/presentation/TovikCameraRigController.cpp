// The rig's eases: each a tween of the camera's value from where it is now, read and written
// every frame, so a later ease of the same value simply takes over from wherever it has got to.
#include "presentation/TovikCameraRigController.h"

#include "engine/transform.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"

namespace tw = engine::tween;

namespace Tovik::Common {

// Start finds the virtual camera and remembers its field of view and two offsets. The Change
// operations ease one of these values to a given target, and the Default operations ease it back
// to the remembered one; they all go through TweenFov or TweenOffset, which do nothing without a
// camera. Start must therefore have run before an operation has an effect. Shake is separate: it
// moves this object's own transform and switches the virtual camera off.
HOLDFAST_REGISTER_COMPONENT_AS(TovikCameraRigController, "TovikCameraRigController");

void TovikCameraRigController::Reflect(engine::TypeBuilder<TovikCameraRigController>& t) {
    t.field("defaultShakeDuration", &TovikCameraRigController::defaultShakeDuration)
        .field("defaultShakeStrength", &TovikCameraRigController::defaultShakeStrength)
        .readOnly("_cam", &TovikCameraRigController::_cam)
        .readOnly("_defaultFov", &TovikCameraRigController::_defaultFov)
        .readOnly("_transposer", &TovikCameraRigController::_transposer)
        .readOnly("_composer", &TovikCameraRigController::_composer)
        .readOnly("_defaultOffset", &TovikCameraRigController::_defaultOffset)
        .readOnly("_defaultTrackedObjectOffset",
                  &TovikCameraRigController::_defaultTrackedObjectOffset);
    t.op("ChangeTrackedObjectOffset", &TovikCameraRigController::ChangeTrackedObjectOffset)
        .op("DefaultTrackedObjectOffset", &TovikCameraRigController::DefaultTrackedObjectOffset)
        .op("ChangeOffset", &TovikCameraRigController::ChangeOffset)
        .op("DefaultOffset", &TovikCameraRigController::DefaultOffset)
        .op("ChangeFov", &TovikCameraRigController::ChangeFov)
        .op("DefaultFov", &TovikCameraRigController::DefaultFov)
        .op("IncreaseDefaultFov", &TovikCameraRigController::IncreaseDefaultFov)
        .op("Shake", &TovikCameraRigController::Shake);
}

void TovikCameraRigController::Start() {
    // The search covers this object and its children, so the camera may sit on either.
    engine::VirtualCamera* cam = gameObject().getComponentInChildren<engine::VirtualCamera>();
    if (!cam) {
        world().log().warningf(
            "TovikCameraRigController on {}: no virtual camera on it or its children; its eases "
            "and shake change nothing",
            gameObject().name());
        // Leaves _cam empty, which is what makes the later eases return early.
        return;
    }
    _cam = cam;
    _transposer = cam;
    _composer = cam;
    // Taken before this rig has started any ease, so these are the scene's own settings. Later
    // changes to the camera do not alter them; of the three, only _defaultFov is changed
    // afterwards, by IncreaseDefaultFov.
    _defaultFov = cam->fieldOfView;
    _defaultOffset = cam->followOffset;
    _defaultTrackedObjectOffset = cam->trackedObjectOffset;
}

void TovikCameraRigController::TweenFov(float to, float duration) {
    // Without this test, *cam below would dereference an empty handle.
    if (!_cam) return;
    // Tied to the camera, not to this rig: the ease goes on if the rig goes, and stops with the
    // camera it writes to.
    engine::Handle<engine::VirtualCamera> cam = _cam;
    // The lambdas hold their own copy of the handle because they run long after this method has
    // returned. They test it on each call, since the camera may be destroyed while the ease is
    // under way.
    tw::to<float>(
        world(), *cam, [cam] { return cam ? cam->fieldOfView : 0.f; },
        [cam](const float& v) {
            if (cam) cam->fieldOfView = v;
        },
        to, duration);
}

// The member pointer selects which of the camera's vectors is eased, so followOffset and
// trackedObjectOffset share one implementation.
void TovikCameraRigController::TweenOffset(glm::vec3 engine::VirtualCamera::*value, glm::vec3 to,
                                           float duration) {
    if (!_cam) return;
    engine::Handle<engine::VirtualCamera> cam = _cam;
    tw::to<glm::vec3>(
        world(), *cam, [cam, value] { return cam ? (*cam).*value : glm::vec3(0); },
        [cam, value](const glm::vec3& v) {
            if (cam) (*cam).*value = v;
        },
        to, duration);
}

void TovikCameraRigController::ChangeTrackedObjectOffset(glm::vec3 newOffset, float duration) {
    TweenOffset(&engine::VirtualCamera::trackedObjectOffset, newOffset, duration);
}

// Goes back to the offset read in Start, however many changes have been made since.
void TovikCameraRigController::DefaultTrackedObjectOffset(float duration) {
    TweenOffset(&engine::VirtualCamera::trackedObjectOffset, _defaultTrackedObjectOffset, duration);
}

void TovikCameraRigController::ChangeOffset(glm::vec3 newOffset, float duration) {
    TweenOffset(&engine::VirtualCamera::followOffset, newOffset, duration);
}

void TovikCameraRigController::DefaultOffset(float duration) {
    TweenOffset(&engine::VirtualCamera::followOffset, _defaultOffset, duration);
}

void TovikCameraRigController::ChangeFov(float newFov, float duration) {
    TweenFov(newFov, duration);
}

void TovikCameraRigController::DefaultFov(float duration) {
    TweenFov(_defaultFov, duration);
}

void TovikCameraRigController::IncreaseDefaultFov(float fovIncrease, float duration) {
    // The remembered value changes at once, and the ease aims at it rather than at the current
    // view. From 60, two quick calls with 5 end at 70 even if the first ease is still running, and
    // DefaultFov then returns to 70 as well.
    _defaultFov += fovIncrease;
    TweenFov(_defaultFov, duration);
}

void TovikCameraRigController::Shake() {
    // An enabled virtual camera could keep placing the view and hide the shake. Nothing in this
    // class enables it again.
    if (engine::VirtualCamera* cam = _cam.get()) cam->setEnabled(false);
    // Rewinding has to come before the kill, while the old tween can still restore the position.
    // The new shake then starts from the resting place and not from a displaced one.
    if (_shake.active()) _shake.rewind();
    _shake.kill();
    // The duration and strength come from the reflected fields, so a scene can tune them; the
    // default strength (0, 0, 1) shakes along z only.
    _shake = tw::shakePosition(transform(), defaultShakeDuration, defaultShakeStrength, 10, 15,
                               false, true, tw::ShakeMode::Random);
}

}  // namespace Tovik::Common
