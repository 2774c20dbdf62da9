// The steps of the first-play tutorial, in order. The stored "TutoState" is a step's value + 1.
#pragma once

#include "engine/reflect/field_codec.h"

enum class TutoStates {
    FirstBuy = 0,
    AttachGun = 1,
    SecondBuy = 2,
    SecondBuyReady = 3,
    MergeGun = 4,
    Done = 5
};
HOLDFAST_ENUM_NAMES(TutoStates, "FirstBuy", "AttachGun", "SecondBuy", "SecondBuyReady", "MergeGun",
                    "Done");
