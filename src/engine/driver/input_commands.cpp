// Driver commands that queue input for the coming frames: touch, mouse, tap, drag, back; and the
// window's focus.
#include "engine/driver/driver.h"
#include "engine/world.h"

namespace engine {

namespace {

glm::vec2 screenPoint(const Json& cmd) {
    return {static_cast<float>(Driver::number(cmd, "x")),
            static_cast<float>(Driver::number(cmd, "y"))};
}

void touch(Driver& d, const Json& cmd, Json&) {
    const std::int64_t id = Driver::wholeNumber(cmd, "id", 0);
    if (id > INT32_MAX) throw DriverError("id: expected a finger id that fits 32 bits");
    const std::string phaseName = Driver::string(cmd, "phase");
    TouchPhase phase;
    if (!parseTouchPhase(phaseName.c_str(), phase))
        throw DriverError("phase: expected began, moved, stationary, ended or cancelled, not \"" +
                          phaseName + "\"");
    d.queueTouch(static_cast<int>(id), phase, screenPoint(cmd));
}

void mouse(Driver& d, const Json& cmd, Json&) {
    const glm::vec2 at = screenPoint(cmd);
    d.world().input().setMouse(at, Driver::boolean(cmd, "down"));
}

void tap(Driver& d, const Json& cmd, Json& answer) {
    answer = d.tapAt(screenPoint(cmd));
}

// Began at `from` on the first frame, one move per frame along the line (the last reaching `to`),
// then ended at `to`: frames + 2 frames in all.
void drag(Driver& d, const Json& cmd, Json& answer) {
    const glm::vec2 from = Driver::point(cmd, "from");
    const glm::vec2 to = Driver::point(cmd, "to");
    const std::int64_t steps = Driver::wholeNumber(cmd, "frames", 1);
    const int finger = d.freeFingerId();
    d.queueTouch(finger, TouchPhase::Began, from);
    d.runFrames(1);
    for (std::int64_t i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        d.queueTouch(finger, TouchPhase::Moved, from + (to - from) * f);
        d.runFrames(1);
    }
    d.queueTouch(finger, TouchPhase::Ended, to);
    d.runFrames(1);
    answer = d.clock();
}

// The back key (Escape), reported on the next frame.
void back(Driver& d, const Json&, Json&) {
    d.world().input().pressBack();
}

// As the window gaining or losing focus; the components hear of it at once.
void focus(Driver& d, const Json& cmd, Json&) {
    d.world().applicationFocus(Driver::boolean(cmd, "focused"));
}

const bool registered = Driver::registerCommand("back", {}, back) &&
                        Driver::registerCommand("focus", {"focused"}, focus) &&
                        Driver::registerCommand("touch", {"id", "phase", "x", "y"}, touch) &&
                        Driver::registerCommand("mouse", {"x", "y", "down"}, mouse) &&
                        Driver::registerCommand("tap", {"x", "y"}, tap) &&
                        Driver::registerCommand("drag", {"from", "to", "frames"}, drag);

}  // namespace

}  // namespace engine
