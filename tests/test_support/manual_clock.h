// A local clock that stands still until a test moves it, in a time zone of the test's choosing.
#pragma once

#include <cstdint>
#include <memory>

#include "core/LocalClockService.h"

class ManualClock : public LocalClock {
  public:
    // 2027-01-15 08:00:00 UTC, an ordinary winter morning.
    static constexpr std::int64_t kStart = 1'800'000'000;

    std::int64_t now = kStart;
    int utcOffset = 3600;

    std::int64_t Now() override { return now; }
    int UtcOffset(std::int64_t) override { return utcOffset; }

    // Installs a new manual clock in `world` and answers it (the world owns it).
    static ManualClock& InstallIn(engine::World& world) {
        auto clock = std::make_unique<ManualClock>();
        ManualClock& ref = *clock;
        LocalClockService::of(world);  // the service first, so setClock has a home
        world.service<LocalClockService>().setClock(std::move(clock));
        return ref;
    }
};
