// What the game asks of the device's local clock: the instant now, and how far local time is
// from UTC at an instant (so a stored local time can carry its offset and read back exactly).
#pragma once

#include <cstdint>

class LocalClock {
  public:
    virtual ~LocalClock() = default;
    // Whole seconds since 1970-01-01 00:00:00 UTC.
    virtual std::int64_t Now() = 0;
    // Local time minus UTC at `instant`, in seconds (+3600 for UTC+01:00).
    virtual int UtcOffset(std::int64_t instant) = 0;
};
