// The input of one frame: touches in the platform's order and the primary mouse button. The
// platform, the driver or a test queues what happens; the frame's input phase makes it current.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };
const char* touchPhaseName(TouchPhase phase);
bool parseTouchPhase(const char* name, TouchPhase& out);

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0};       // screen pixels from the lower left
    glm::vec2 deltaPosition{0};  // movement since the previous frame
};

struct InputState {
    std::vector<Touch> touches;
    bool mouseHeld = false;      // primary button held this frame
    bool mousePressed = false;   // went down this frame
    bool mouseReleased = false;  // went up this frame
    glm::vec2 mousePosition{0};  // screen pixels from the lower left
    bool backPressed = false;    // the back key (Escape on a desktop) went down this frame
};

class Input {
  public:
    // What happens before the next frame. Touches queue up; the mouse keeps its last state.
    void queueTouch(const Touch& t) { pendingTouches_.push_back(t); }
    void setMouse(glm::vec2 position, bool held) {
        pendingMousePos_ = position;
        pendingMouseHeld_ = held;
    }

    void pressBack() { pendingBack_ = true; }

    // The current frame's input. Valid from the frame's input phase until the next one.
    const InputState& state() const { return current_; }
    glm::vec2 screenSize() const { return screenSize_; }
    void setScreenSize(glm::vec2 size) { screenSize_ = size; }

    // Called by the world once per frame: the queued input becomes current.
    void snapshot();

  private:
    InputState current_;
    std::vector<Touch> pendingTouches_;
    glm::vec2 pendingMousePos_{0};
    bool pendingMouseHeld_ = false;
    bool pendingBack_ = false;
    glm::vec2 screenSize_{1080, 1920};
};

}  // namespace engine
