// A rescue gift of the level start: when the first buy button costs `price`, a box of `giftPower`.
#pragma once

#include "engine/reflect/field_codec.h"

struct GiftInfo {
    static void Reflect(engine::StructBuilder<GiftInfo>& b) {
        b.field("price", &GiftInfo::price).field("giftPower", &GiftInfo::giftPower);
    }

    float price = 0.0f;
    int giftPower = 0;
};
