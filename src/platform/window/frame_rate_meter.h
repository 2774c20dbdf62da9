// Frames per second of the real window, measured over a few seconds of wall time: what a player
// sees, including the time the driver and the swap take, not the game's fixed frame delta.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct FrameRateReport {
    int frames = 0;
    double seconds = 0;    // wall time the frames took
    double fps = 0;        // frames / seconds
    double slowestMs = 0;  // the longest single frame in the window

    // "58.7 fps over 2.0 s (120 frames, slowest 21.4 ms)"
    std::string text() const;
};

class FrameRateMeter {
  public:
    explicit FrameRateMeter(double windowSeconds = 2.0) : window_(windowSeconds) {}

    // Called once a frame with the wall clock in seconds. Answers a report once the frames since
    // the last one (or the first call) span the window; the first call only starts the clock.
    std::optional<FrameRateReport> tick(double now);
    // Forgets the running window (the window was minimized: the time away is no frame).
    void restart() { started_ = false; }

  private:
    double window_;
    bool started_ = false;
    double start_ = 0, last_ = 0, slowest_ = 0;
    int frames_ = 0;
};

}  // namespace platform
