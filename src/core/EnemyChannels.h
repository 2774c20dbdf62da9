// The enemies' static channel, here in the common layer so that the shops can listen to it before
// the defence code exists; Enemy derives from it, so the channel reads Enemy::enemyMoneyEvent.
#pragma once

#include "core/Channel.h"

struct EnemyChannels {
    // Raised after a killed enemy's reward has been credited.
    static inline Channel<> enemyMoneyEvent;
};
