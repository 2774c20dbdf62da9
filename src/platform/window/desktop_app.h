// The desktop front end: the window and its frame loop, drawing, touch and mouse, sound and
// screenshots around an engine world. The engine stays headless; this is what a player sees.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/audio/audio_output.h"
#include "platform/input/pointer_input.h"
#include "platform/window/desktop_options.h"
#include "platform/window/frame_rate_meter.h"

namespace engine {
class World;
}

namespace platform {

class GlWindow;
class FrameRenderer;
class RenderTarget;
class SceneCollector;
class SoundBridge;
struct RenderList;

// Where the automation driver's lines come from (standard input, in the game).
struct DriverInput {
    // A whole line within timeoutMs (0: do not wait; -1: wait as long as it takes).
    std::function<bool(std::string& line, int timeoutMs)> readLine;
    std::function<bool()> ended;  // no line will come any more
};

class DesktopApp {
  public:
    DesktopApp(engine::World& world, DesktopOptions options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Opens the window (or the hidden offscreen one), the GL renderer and the sound device.
    // False with `error` when there is no display or no usable GL; no sound device is not an
    // error (the game is silent).
    bool open(std::string& error);

    // The loop. Windowed: frames until the window is closed, with driver lines (if any) handled
    // between frames. Offscreen: with a driver, frames only when told (as headless); without,
    // `frames` frames (600 when negative). Flushes the stored settings; answers the exit status.
    int run(DriverInput* driver = nullptr, long frames = -1);

    // One frame: window and pointer events, the world's frame, sound, drawing. dt <= 0: the time
    // since the last frame, capped. A minimized window runs no world frame (game time stands).
    void frame(float dt);

    // Renders the current scene at `factor` × the screen's size into a PNG at `file`, relative to
    // the data folder (a path leaving the data folder is refused).
    bool screenshot(const std::string& file, int factor, std::filesystem::path& written,
                    std::string& error);

    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }
    bool minimized() const { return minimized_; }
    glm::ivec2 screenSize() const;
    PointerInput& pointer() { return pointer_; }
    AudioOutput& audio() { return audio_; }
    // Frames in which the world ran, since open().
    std::int64_t framesRun() const { return framesRun_; }

  private:
    void pumpEvents();
    void handleWindowEvent(const void* sdlEvent);
    void render();
    void updateScreen();

    engine::World& world_;
    DesktopOptions options_;
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<FrameRenderer> renderer_;
    std::unique_ptr<RenderTarget> target_;   // offscreen frames
    std::unique_ptr<RenderTarget> capture_;  // screenshots
    std::unique_ptr<SceneCollector> collector_;
    std::unique_ptr<RenderList> list_;
    std::unique_ptr<SoundBridge> sound_;
    PointerInput pointer_;
    FrameRateMeter frameRate_;
    AudioOutput audio_;
    bool quit_ = false;
    bool minimized_ = false;
    bool open_ = false;
    std::uint64_t lastTick_ = 0;
    std::int64_t framesRun_ = 0;
};

}  // namespace platform
