// What every benchmark world shares: no log echo, so printing never shows up in the timings.
#pragma once

#include "engine/world.h"

inline engine::WorldOptions quiet() {
    engine::WorldOptions o;
    o.echoLog = false;
    return o;
}
