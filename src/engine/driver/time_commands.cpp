// Driver commands that advance or scale time: frames, seconds, timescale.
#include <cmath>

#include "engine/driver/driver.h"
#include "engine/world.h"

namespace engine {

namespace {

// A run of `seconds` that would take more frames than this is refused rather than left to spin.
constexpr double kMostFrames = 10'000'000;

void frames(Driver& d, const Json& cmd, Json& answer) {
    d.runFrames(Driver::wholeNumber(cmd, "n", 0));
    answer = d.clock();
}

void seconds(Driver& d, const Json& cmd, Json& answer) {
    const double s = Driver::number(cmd, "s");
    if (s < 0) throw DriverError("s: expected seconds of 0 or more");
    Time& time = d.world().time();
    if (time.timeScale <= 0)
        throw DriverError("the time scale is 0, so game time does not advance");
    if (s / (d.frameDelta() * time.timeScale) > kMostFrames)
        throw DriverError("at this time scale that would take more than 10000000 frames");
    const double until = time.time + s;
    std::int64_t run = 0;
    // Game time sums float deltas; the tolerance keeps 1.0 s at 1/60 s from needing a 61st frame.
    while (time.time + 1e-9 < until) {
        if (time.timeScale <= 0)
            throw DriverError("the time scale became 0 after " + std::to_string(run) +
                              " frames, so game time stopped advancing");
        d.runFrames(1);
        ++run;
        if (d.quitRequested()) break;
    }
    answer = d.clock();
}

void timescale(Driver& d, const Json& cmd, Json&) {
    const double v = Driver::number(cmd, "value");
    if (v < 0 || v > Time::kMaxTimeScale)
        throw DriverError("value: expected a time scale from 0 to " +
                          std::to_string(static_cast<int>(Time::kMaxTimeScale)));
    d.world().time().timeScale = static_cast<float>(v);
}

const bool registered = Driver::registerCommand("frames", {"n"}, frames) &&
                        Driver::registerCommand("seconds", {"s"}, seconds) &&
                        Driver::registerCommand("timescale", {"value"}, timescale);

}  // namespace

}  // namespace engine
