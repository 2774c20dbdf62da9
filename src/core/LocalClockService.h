// Where the game finds the world's local clock: the machine's by default; tests put in a clock
// they move by hand.
#pragma once

#include <memory>

#include "core/SystemLocalClock.h"
#include "engine/service.h"
#include "engine/world.h"

class LocalClockService : public engine::Service {
  public:
    explicit LocalClockService(engine::World& world)
        : engine::Service(world), clock_(std::make_unique<SystemLocalClock>()) {}

    static LocalClock& of(engine::World& world) {
        return world.service<LocalClockService>().clock();
    }

    LocalClock& clock() { return *clock_; }
    void setClock(std::unique_ptr<LocalClock> clock) {
        clock_ = clock ? std::move(clock) : std::make_unique<SystemLocalClock>();
    }

  private:
    std::unique_ptr<LocalClock> clock_;
};
