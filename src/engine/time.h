// Frame time as the game reads it: scaled game time, unscaled real time, the fixed physics step.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedDelta = 0.02f;
    // The fastest game time may run: a hundred times real time is plenty for a test or a
    // balancing run, and keeps one frame's physics within kMostFixedSteps.
    static constexpr float kMaxTimeScale = 100.0f;
    // Physics steps one frame may run. Past this, physics falls behind game time rather than
    // freeze the game catching up (a long stall, an absurd time scale).
    static constexpr int kMostFixedSteps = 200;

    double time = 0;          // game time in seconds, advanced by delta × time scale
    double realTime = 0;      // unscaled seconds since start
    float deltaTime = 0;      // this frame's game delta (fixedDelta inside a physics step)
    float realDeltaTime = 0;  // this frame's unscaled delta
    float timeScale = 1;
    double fixedTime = 0;         // game time of the last physics step
    std::int64_t frameCount = 0;  // frames begun since start; the first frame is 1
    bool inFixedStep = false;
};

}  // namespace engine
