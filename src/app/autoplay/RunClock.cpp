/*
 * Derives the local time from a fixed start plus the elapsed seconds it is given.
 */
#include "app/autoplay/RunClock.h"

#include <cmath>

namespace autoplay {

RunClock::RunClock(ClockStart start, std::function<double()> elapsed)
    : start_(start), elapsed_(std::move(elapsed)) {}

std::int64_t RunClock::unixMillis() const {
    return start_.unixSeconds * 1000 + static_cast<std::int64_t>(std::floor(elapsed_() * 1000.0));
}

std::int64_t RunClock::Now() {
    const std::int64_t ms = unixMillis();
    // Rounds down before 1970 too: -1500 ms gives -2, where plain division gives -1.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

int RunClock::UtcOffset(std::int64_t) {
    return start_.utcOffset;
}

}  // namespace autoplay
