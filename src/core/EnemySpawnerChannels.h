// The wave spawner's static channel. It lives in the common layer so that the win sequence,
// which may not include the defence, can listen to it; EnemySpawner derives from this struct, so
// in the defence the channel reads EnemySpawner::finishLevelEvent.
#pragma once

#include "core/Channel.h"

struct EnemySpawnerChannels {
    // Raised each time a death leaves the registry of living walkers empty, waves to come or not.
    static inline Channel<> finishLevelEvent;
};
