// The scene's camera rig: eases the virtual camera's follow offset, aim offset and field of view
// to new values and back to those it started with, widens the remembered field of view for good,
// and shakes. Nothing in the game calls it; the scene binds its operations.
#pragma once

#include <glm/vec3.hpp>

#include "engine/camera/virtual_camera.h"
#include "engine/game_object.h"
#include "engine/tween/tween_ref.h"

namespace Tovik::Common {

class TovikCameraRigController : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<TovikCameraRigController>& t);

    float defaultShakeDuration = 0.25f;
    glm::vec3 defaultShakeStrength{0, 0, 1};

    void ChangeTrackedObjectOffset(glm::vec3 newOffset, float duration);
    void DefaultTrackedObjectOffset(float duration);
    void ChangeOffset(glm::vec3 newOffset, float duration);
    void DefaultOffset(float duration);
    void ChangeFov(float newFov, float duration);
    void DefaultFov(float duration);
    void IncreaseDefaultFov(float fovIncrease, float duration);
    // Hands the view over to this object for good (the virtual camera is switched off) and
    // shakes this object's position.
    void Shake();

    void Start() override;

  private:
    void TweenFov(float to, float duration);
    void TweenOffset(glm::vec3 engine::VirtualCamera::*value, glm::vec3 to, float duration);

    engine::Handle<engine::VirtualCamera> _cam;
    float _defaultFov = 0;
    // Our virtual camera keeps both stages itself: each names the camera whose stage it is.
    engine::Handle<engine::VirtualCamera> _transposer;
    engine::Handle<engine::VirtualCamera> _composer;
    glm::vec3 _defaultOffset{0};
    glm::vec3 _defaultTrackedObjectOffset{0};
    // A shake cut short by the next goes back to where it started, so shakes never walk the
    // camera away from its place.
    engine::tween::TweenRef _shake;
};

}  // namespace Tovik::Common
