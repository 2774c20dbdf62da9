// The SDL window with its OpenGL 3.3 core context (through libepoxy), or a hidden one offscreen.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/window/desktop_options.h"

struct SDL_Window;

namespace platform {

class GlWindow {
  public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Initialises SDL's video, opens the window and makes its context current. Answers false with
    // `error` set when there is no display or no GL 3.3 core context.
    bool open(const DesktopOptions& options, std::string& error);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    // Size of the GL drawable in pixels (larger than the window size on high-DPI screens).
    glm::ivec2 drawableSize() const;
    // Size of the window in screen points, the unit SDL gives mouse positions in.
    glm::ivec2 windowSize() const;
    void swap();
    bool offscreen() const { return offscreen_; }
    SDL_Window* sdlWindow() const { return window_; }
    unsigned windowId() const;

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool videoInit_ = false;
};

}  // namespace platform
