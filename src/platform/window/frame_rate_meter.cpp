// FrameRateMeter: frames over wall time, reported a window at a time.
#include "platform/window/frame_rate_meter.h"

#include <algorithm>

#include <fmt/format.h>

namespace platform {

std::string FrameRateReport::text() const {
    return fmt::format("{:.1f} fps over {:.1f} s ({} frames, slowest {:.1f} ms)", fps, seconds,
                       frames, slowestMs);
}

std::optional<FrameRateReport> FrameRateMeter::tick(double now) {
    // After a restart, or if the clock runs backwards, this call only sets a new baseline, so the
    // gap is never counted as a frame.
    if (!started_ || now < last_) {
        started_ = true;
        start_ = last_ = now;
        slowest_ = 0;
        frames_ = 0;
        return std::nullopt;
    }
    slowest_ = std::max(slowest_, now - last_);
    last_ = now;
    ++frames_;
    const double span = now - start_;
    // With the default window, ticks at 0, 0.5, 1, 1.5 and 2 s report on the last: 4 frames, 2
    // fps.
    if (span < window_) return std::nullopt;
    FrameRateReport r;
    r.frames = frames_;
    r.seconds = span;
    // A zero-length window can get here with no time elapsed.
    r.fps = span > 0 ? frames_ / span : 0;
    r.slowestMs = slowest_ * 1000;
    start_ = now;
    slowest_ = 0;
    frames_ = 0;
    return r;
}

}  // namespace platform
