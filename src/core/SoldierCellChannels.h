// The soldier cells' static channel, in the common layer so that the tutorial and the HUD can
// listen to it without reaching up into the defence code; SoldierCell derives from it, so the
// channel reads SoldierCell::attachGunEvent.
#pragma once

#include "core/Channel.h"

struct SoldierCellChannels {
    // Raised when an element has been placed on a soldier cell and arms its soldier.
    static inline Channel<> attachGunEvent;
};
