// The walkers' static channel. It lives in the common layer so that the shops and the tutorial,
// which may not include the defence, can listen to it; Enemy derives from this struct, so in the
// defence the channel reads Enemy::enemyMoneyEvent.
#pragma once

#include "core/Channel.h"

struct EnemyChannels {
    // Raised after a killed walker's reward has been credited, so listeners see the new balance.
    static inline Channel<> enemyMoneyEvent;
};
