// Touch input: once switched on, turns each touch and the held primary mouse button into a ray
// from the scene camera and publishes it by touch phase.
#pragma once

#include "engine/camera/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "input/ControllerEvent.h"
#include "input/RayEvent.h"

namespace Tovik::Common {

class MobileControls : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<MobileControls>& t);

    engine::Handle<engine::Camera> camera;
    float vertical = 0;
    float horizontal = 0;
    // Created in this order, once for the process; scene changes do not clear them.
    static ControllerEvent ControllerValue;
    static RayEvent BeganTouch;
    static RayEvent MovedTouch;
    static RayEvent StationaryTouch;
    static RayEvent EndedTouch;
    bool _gameStarted = false;

    void StartGame(bool flag) { _gameStarted = flag; }

    virtual void BeganMouse(engine::Ray ray);
    virtual void Began(const engine::Touch& touch);
    virtual void Moved(const engine::Touch& touch);
    virtual void Ended(const engine::Touch& touch);
    virtual void Stationary(const engine::Touch& touch);

    void Update() override;

  protected:
    engine::Ray RayThrough(glm::vec2 screenPoint) const;
};

}  // namespace Tovik::Common
