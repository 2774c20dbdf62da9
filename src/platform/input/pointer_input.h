// Turns SDL's touch and mouse events into the engine's touches and mouse state, once per frame:
// fingers in the order they went down, with the phases began, moved, stationary, ended and
// cancelled, positions in screen pixels from the lower left and the movement since last frame.
// The left mouse button, pressed while no finger is down, is reported as a finger as well.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

union SDL_Event;

namespace engine {
class Input;
}

namespace platform {

class PointerInput {
  public:
    // Whether the first finger on the screen is also reported as the primary mouse button (as on
    // phones). Mouse events that SDL makes up from touches are never counted either way.
    void setTouchAsMouse(bool on) { touchAsMouse_ = on; }
    bool touchAsMouse() const { return touchAsMouse_; }
    // The window's size in the units of SDL's mouse positions, and the screen's size in pixels.
    void setScreen(glm::vec2 windowPoints, glm::vec2 screenPixels);

    // Takes one event; answers whether it was a pointer event.
    bool handle(const SDL_Event& e);
    // Every finger down is cancelled (focus lost, window minimized).
    void cancelAll();
    // Reports this frame's touches and mouse to the engine (before the world's frame).
    void publish(engine::Input& input);

    int fingersDown() const { return static_cast<int>(fingers_.size()); }

  private:
    struct Finger {
        std::int64_t touchId = 0, sdlId = 0;
        int id = 0;  // the small number the engine reports: lowest free at the time it went down
        glm::vec2 position{0};
        glm::vec2 reported{0};  // position at the last report
        bool reportedOnce = false;
        bool up = false;
        bool cancelled = false;
        bool done = false;  // its last phase was reported; dropped after this report
    };
    glm::vec2 toScreenFromNormalized(float x, float y) const;
    glm::vec2 toScreenFromWindow(float x, float y) const;
    Finger* find(std::int64_t touchId, std::int64_t sdlId);

    bool touchAsMouse_ = true;
    glm::vec2 window_{1, 1}, screen_{1, 1};
    std::vector<Finger> fingers_;
    bool mouseHeld_ = false;
    bool mouseDownUnreported_ = false;  // went down since the last report
    bool mouseClicked_ = false;         // went down and up again since the last report
    glm::vec2 mousePosition_{0};
    bool published_ = false;
    bool publishedHeld_ = false;
    glm::vec2 publishedPosition_{0};
};

}  // namespace platform
