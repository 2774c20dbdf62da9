// How the desktop front end opens: window mode, size, vsync, touch-as-mouse, sound.
#pragma once

namespace platform {

enum class WindowMode { Windowed, Fullscreen, Offscreen };

struct DesktopOptions {
    WindowMode mode = WindowMode::Windowed;
    int width = 540;  // window size in screen points; portrait by default
    int height = 960;
    bool vsync = true;
    // Phones report the first finger as the primary mouse button too; so do we unless told not to.
    bool touchAsMouse = true;
    bool audio = true;  // false: never open a device (the game stays silent)
    bool groundPlane = true;
    double fixedDelta = 0;  // > 0: every frame advances by this much instead of the clock
    // Logs the real frame rate (a debug line every two seconds of wall time).
    bool reportFrameRate = false;
};

}  // namespace platform
