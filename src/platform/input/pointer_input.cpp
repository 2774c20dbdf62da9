// PointerInput: finger bookkeeping between SDL events and engine frames.
#include "platform/input/pointer_input.h"

#include <algorithm>

#include <SDL.h>
#include <glm/common.hpp>

#include "engine/input.h"

namespace platform {

namespace {
// The touch-device id under which a real mouse's left button is also reported as a finger, so
// that a desktop player can drag and drop with the mouse: the game picks on a touch's begin and
// drops only on its end, which the mouse state alone never gives.
constexpr std::int64_t kMouseTouch = -1;
}  // namespace

void PointerInput::setScreen(glm::vec2 windowPoints, glm::vec2 screenPixels) {
    window_ = glm::max(windowPoints, glm::vec2(1));
    screen_ = glm::max(screenPixels, glm::vec2(1));
}

glm::vec2 PointerInput::toScreenFromNormalized(float x, float y) const {
    return {x * screen_.x, (1.f - y) * screen_.y};
}

glm::vec2 PointerInput::toScreenFromWindow(float x, float y) const {
    return {x * screen_.x / window_.x, screen_.y - y * screen_.y / window_.y};
}

PointerInput::Finger* PointerInput::find(std::int64_t touchId, std::int64_t sdlId) {
    for (auto& f : fingers_)
        if (f.touchId == touchId && f.sdlId == sdlId && !f.up && !f.cancelled) return &f;
    return nullptr;
}

bool PointerInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN: {
            if (find(e.tfinger.touchId, e.tfinger.fingerId)) return true;  // a repeated down
            Finger f;
            f.touchId = e.tfinger.touchId;
            f.sdlId = e.tfinger.fingerId;
            while (std::any_of(fingers_.begin(), fingers_.end(),
                               [&](const Finger& o) { return o.id == f.id; }))
                ++f.id;
            f.position = f.reported = toScreenFromNormalized(e.tfinger.x, e.tfinger.y);
            fingers_.push_back(f);
            return true;
        }
        case SDL_FINGERMOTION:
            if (Finger* f = find(e.tfinger.touchId, e.tfinger.fingerId))
                f->position = toScreenFromNormalized(e.tfinger.x, e.tfinger.y);
            return true;
        case SDL_FINGERUP:
            if (Finger* f = find(e.tfinger.touchId, e.tfinger.fingerId)) {
                f->position = toScreenFromNormalized(e.tfinger.x, e.tfinger.y);
                f->up = true;
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // made up from a touch
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            mousePosition_ =
                toScreenFromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                mouseHeld_ = true;
                mouseDownUnreported_ = true;
                if (!find(kMouseTouch, 0) && fingersDown() == 0) {
                    Finger f;
                    f.touchId = kMouseTouch;
                    f.position = f.reported = mousePosition_;
                    fingers_.push_back(f);
                }
            } else {
                // A click quicker than a frame still shows the button held for one frame.
                if (mouseDownUnreported_) mouseClicked_ = true;
                mouseHeld_ = false;
                if (Finger* f = find(kMouseTouch, 0)) {
                    f->position = mousePosition_;
                    f->up = true;
                }
            }
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            mousePosition_ =
                toScreenFromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (Finger* f = find(kMouseTouch, 0)) f->position = mousePosition_;
            return true;
        default:
            return false;
    }
}

void PointerInput::cancelAll() {
    for (auto& f : fingers_) f.cancelled = true;
    mouseHeld_ = false;
}

void PointerInput::publish(engine::Input& input) {
    const Finger* primary = nullptr;
    for (auto& f : fingers_) {
        engine::Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.position - f.reported;
        if (f.cancelled && f.reportedOnce) {
            t.phase = engine::TouchPhase::Cancelled;
        } else if (f.cancelled) {
            f.done = true;  // never reported: nothing to cancel
            continue;
        } else if (!f.reportedOnce) {
            // A tap that went down and up within one frame still begins now and ends next frame.
            t.phase = engine::TouchPhase::Began;
            t.deltaPosition = {0, 0};
        } else if (f.up) {
            t.phase = engine::TouchPhase::Ended;
        } else if (f.position != f.reported) {
            t.phase = engine::TouchPhase::Moved;
        } else {
            t.phase = engine::TouchPhase::Stationary;
        }
        f.reportedOnce = true;
        f.reported = f.position;
        f.done = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Cancelled;
        input.queueTouch(t);
        if (!primary &&
            (t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Moved ||
             t.phase == engine::TouchPhase::Stationary))
            primary = &f;
    }
    bool held = mouseHeld_ || mouseClicked_;
    glm::vec2 position = mousePosition_;
    if (touchAsMouse_ && primary) {
        held = true;
        position = primary->position;
    }
    mouseClicked_ = false;
    mouseDownUnreported_ = false;
    // Only changes are passed on, so that a mouse state the driver set stays until the real
    // pointer does something.
    if (!published_ || held != publishedHeld_ || position != publishedPosition_)
        input.setMouse(position, held);
    published_ = true;
    publishedHeld_ = held;
    publishedPosition_ = position;
    fingers_.erase(
        std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.done; }),
        fingers_.end());
}

}  // namespace platform
