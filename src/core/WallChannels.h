// The walls' static channel. It lives in the common layer so that the HUD and the board, which
// may not include the defence, can listen to it; Wall derives from this struct, so in the
// defence the channel reads Wall::levelFailEvent.
#pragma once

#include "core/Channel.h"

struct WallChannels {
    // Raised when a wall falls with no other wall standing: the level is lost.
    static inline Channel<> levelFailEvent;
};
