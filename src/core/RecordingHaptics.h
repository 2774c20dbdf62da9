// Haptics with no device: remembers every preset played, so headless runs and tests can count them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/Haptics.h"

class RecordingHaptics : public Haptics {
  public:
    // Room for a level's worth of hits up front, so playing one does not grow the list mid-frame.
    RecordingHaptics() { played_.reserve(256); }

    void Play(HapticPreset preset) override { played_.push_back(preset); }

    const std::vector<HapticPreset>& played() const { return played_; }
    std::size_t count(HapticPreset preset) const {
        return static_cast<std::size_t>(std::count(played_.begin(), played_.end(), preset));
    }
    void clear() { played_.clear(); }

  private:
    std::vector<HapticPreset> played_;
};
