// Input: the per-frame snapshot of touches and the mouse.
#include "engine/input.h"

#include <cstring>

namespace engine {

namespace {
// Converts touch phases to and from text and turns queued input into the current frame's state.
// The names follow the order of TouchPhase, because both conversions use the enum value as the
// index.
constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "cancelled"};
}

const char* touchPhaseName(TouchPhase phase) {
    return kPhaseNames[static_cast<int>(phase)];
}

bool parseTouchPhase(const char* name, TouchPhase& out) {
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(name, kPhaseNames[i]) == 0) {
            out = static_cast<TouchPhase>(i);
            return true;
        }
    return false;
}

void Input::snapshot() {
    // Read before mouseHeld is overwritten: pressed and released come from comparing the two
    // frames.
    const bool wasHeld = current_.mouseHeld;
    current_.touches = std::move(pendingTouches_);
    pendingTouches_.clear();
    current_.mouseHeld = pendingMouseHeld_;
    current_.mousePressed = pendingMouseHeld_ && !wasHeld;
    current_.mouseReleased = !pendingMouseHeld_ && wasHeld;
    current_.mousePosition = pendingMousePos_;
    current_.backPressed = pendingBack_;
    // A back press lasts one snapshot, while the pending mouse state carries over.
    pendingBack_ = false;
}

}  // namespace engine
