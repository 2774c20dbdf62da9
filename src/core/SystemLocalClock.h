// The machine's own clock and time zone.
#pragma once

#include "core/LocalClock.h"

class SystemLocalClock : public LocalClock {
  public:
    std::int64_t Now() override;
    int UtcOffset(std::int64_t instant) override;
};
