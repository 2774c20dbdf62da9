// Desktop haptics: rumbles the first connected game controller with a strength per preset;
// with no controller (or no controller support) a preset does nothing.
#pragma once

#include "core/Haptics.h"

struct _SDL_GameController;

class HapticsSdl : public Haptics {
  public:
    HapticsSdl();
    ~HapticsSdl() override;
    HapticsSdl(const HapticsSdl&) = delete;
    HapticsSdl& operator=(const HapticsSdl&) = delete;

    void Play(HapticPreset preset) override;

    struct Rumble {
        unsigned short low;   // low-frequency motor, 0 to 65535
        unsigned short high;  // high-frequency motor
        unsigned durationMs;
    };
    static Rumble rumbleFor(HapticPreset preset);

  private:
    // The open controller, reopened when it was unplugged; nullptr when none is connected.
    _SDL_GameController* controller();

    bool subsystem_ = false;
    _SDL_GameController* controller_ = nullptr;
};
