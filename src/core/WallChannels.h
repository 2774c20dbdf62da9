// The walls' static channel, here in the common layer so that the HUD can listen to it before
// the defence code exists; Wall derives from it, so the channel reads Wall::levelFailEvent.
#pragma once

#include "core/Channel.h"

struct WallChannels {
    // Raised when a wall falls with no other wall standing.
    static inline Channel<> levelFailEvent;
};
