// The wave spawner's static channel, here in the common layer so that the win sequence can listen
// to it before the defence code exists; EnemySpawner derives from it, so the channel reads
// EnemySpawner::finishLevelEvent.
#pragma once

#include "core/Channel.h"

struct EnemySpawnerChannels {
    // Raised each time a death leaves the registry of living enemies empty.
    static inline Channel<> finishLevelEvent;
};
