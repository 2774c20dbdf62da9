// Where the game finds the world's haptics; the desktop application wires a controller rumble,
// and a world nobody wired records the presets instead.
#pragma once

#include <memory>

#include "core/RecordingHaptics.h"
#include "engine/service.h"
#include "engine/world.h"

class HapticsService : public engine::Service {
  public:
    explicit HapticsService(engine::World& world)
        : engine::Service(world), haptics_(std::make_unique<RecordingHaptics>()) {}

    static Haptics& of(engine::World& world) { return world.service<HapticsService>().haptics(); }

    Haptics& haptics() { return *haptics_; }
    // The recording stand-in, or nullptr once a real implementation is wired.
    RecordingHaptics* recording() { return dynamic_cast<RecordingHaptics*>(haptics_.get()); }
    void setHaptics(std::unique_ptr<Haptics> haptics) {
        haptics_ = haptics ? std::move(haptics) : std::make_unique<RecordingHaptics>();
    }

  private:
    std::unique_ptr<Haptics> haptics_;
};
