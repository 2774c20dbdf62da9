// What the game asks of the haptics library: play one of its four presets.
#pragma once

enum class HapticPreset { LightImpact, SoftImpact, HeavyImpact, Failure };

inline const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::Failure:
            return "Failure";
    }
    return "Unknown";
}

class Haptics {
  public:
    virtual ~Haptics() = default;
    virtual void Play(HapticPreset preset) = 0;
};
