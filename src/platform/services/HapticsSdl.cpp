// Controller rumble through SDL's game-controller subsystem.
#include "platform/services/HapticsSdl.h"

#include <SDL.h>

// Plays haptic presets as rumble on one game controller. The constructor starts SDL's controller
// subsystem; if that fails, each Play() returns early. Otherwise Play() gets the pad from
// controller(), which keeps it open between calls, and sends it the strengths from rumbleFor().
HapticsSdl::HapticsSdl() {
    subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

HapticsSdl::~HapticsSdl() {
    // The pad is closed before its subsystem stops. SDL counts subsystem starts, so only a
    // successful one is paired with a quit.
    if (controller_) SDL_GameControllerClose(controller_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

HapticsSdl::Rumble HapticsSdl::rumbleFor(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::LightImpact:
            return {0x2000, 0x5000, 40};
        case HapticPreset::SoftImpact:
            return {0x3000, 0x1800, 80};
        case HapticPreset::HeavyImpact:
            return {0xC000, 0xFFFF, 140};
        case HapticPreset::Failure:
            return {0xFFFF, 0x8000, 350};
    }
    return {0, 0, 0};
}

_SDL_GameController* HapticsSdl::controller() {
    if (!subsystem_) return nullptr;
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
    // An unplugged pad's handle is released before the search for another.
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // Joysticks without a controller mapping are skipped; a pad that fails to open leaves
        // nullptr, and the loop tries the next.
        if (!SDL_IsGameController(i)) continue;
        controller_ = SDL_GameControllerOpen(i);
        if (controller_) break;
    }
    return controller_;
}

void HapticsSdl::Play(HapticPreset preset) {
    SDL_GameController* pad = controller();
    if (!pad) return;
    const Rumble r = rumbleFor(preset);
    // A controller without motors answers -1; that is no rumble, not an error.
    SDL_GameControllerRumble(pad, r.low, r.high, r.durationMs);
}
