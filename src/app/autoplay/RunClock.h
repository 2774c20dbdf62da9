// The local clock of a bot's run or a replay: a fixed starting instant moved on by the world's
// real time, so gift countdowns and stamped times come out the same on every run and machine.
#pragma once

#include <cstdint>
#include <functional>

#include "core/LocalClock.h"

namespace autoplay {

struct ClockStart {
    std::int64_t unixSeconds = 1767268800;  // 2026-01-01 12:00:00 UTC
    int utcOffset = 0;
};

class RunClock : public LocalClock {
  public:
    // `elapsed`: the world's real time in seconds.
    RunClock(ClockStart start, std::function<double()> elapsed);
    std::int64_t Now() override;
    int UtcOffset(std::int64_t instant) override;
    // The instant now, in milliseconds since 1970.
    std::int64_t unixMillis() const;

  private:
    ClockStart start_;
    std::function<double()> elapsed_;
};

}  // namespace autoplay
