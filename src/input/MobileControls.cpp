// Touches and the held mouse button, published as ray events.
#include "input/MobileControls.h"

#include "engine/world.h"

namespace Tovik::Common {

HOLDFAST_REGISTER_COMPONENT_AS(MobileControls, "MobileControls");

// Defined together, in this order, so that they are created in it.
ControllerEvent MobileControls::ControllerValue;
RayEvent MobileControls::BeganTouch;
RayEvent MobileControls::MovedTouch;
RayEvent MobileControls::StationaryTouch;
RayEvent MobileControls::EndedTouch;

void MobileControls::Reflect(engine::TypeBuilder<MobileControls>& t) {
    t.field("camera", &MobileControls::camera)
        .field("vertical", &MobileControls::vertical)
        .field("horizontal", &MobileControls::horizontal)
        .field("_gameStarted", &MobileControls::_gameStarted);
    t.op("StartGame", &MobileControls::StartGame);
}

engine::Ray MobileControls::RayThrough(glm::vec2 screenPoint) const {
    // Without a camera the listeners still hear of the touch; none of them reads the ray.
    const engine::Camera* cam = camera.get();
    if (!cam) cam = engine::Camera::main(world());
    if (!cam) return {};
    return cam->screenPointToRay(glm::vec3(screenPoint, 0));
}

void MobileControls::Update() {
    if (!_gameStarted) return;
    const engine::InputState& input = world().input().state();
    if (input.mouseHeld) {
        const engine::Ray ray = RayThrough(input.mousePosition);
        BeganMouse(ray);
        BeganTouch.raise(ray);
    }
    // A copy: a listener may queue input, and the frame's touches must stay as they were.
    const std::vector<engine::Touch> touches = input.touches;
    for (const engine::Touch& touch : touches) {
        if (touch.phase == engine::TouchPhase::Began) Began(touch);
        if (touch.phase == engine::TouchPhase::Moved) Moved(touch);
        if (touch.phase == engine::TouchPhase::Ended) Ended(touch);
        if (touch.phase == engine::TouchPhase::Stationary) Stationary(touch);
    }
}

void MobileControls::BeganMouse(engine::Ray) {}

void MobileControls::Began(const engine::Touch& touch) {
    BeganTouch.raise(RayThrough(touch.position));
}

void MobileControls::Moved(const engine::Touch& touch) {
    MovedTouch.raise(RayThrough(touch.position));
    horizontal = touch.deltaPosition.x;
    vertical = touch.deltaPosition.y;
    ControllerValue.raise(glm::vec2(horizontal, vertical));
}

void MobileControls::Ended(const engine::Touch& touch) {
    EndedTouch.raise(RayThrough(touch.position));
}

void MobileControls::Stationary(const engine::Touch& touch) {
    horizontal = touch.deltaPosition.x;
    vertical = touch.deltaPosition.y;
    StationaryTouch.raise(RayThrough(touch.position));
}

}  // namespace Tovik::Common
