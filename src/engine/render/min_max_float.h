// A particle setting that is either one constant or drawn between two constants per particle.
#pragma once

#include <algorithm>

#include "engine/random.h"
#include "engine/reflect/field_codec.h"

namespace engine {

enum class MinMaxMode { Constant, TwoConstants };

}  // namespace engine

HOLDFAST_ENUM_NAMES(engine::MinMaxMode, "Constant", "TwoConstants");

namespace engine {

struct MinMaxFloat {
    static void Reflect(StructBuilder<MinMaxFloat>& b) {
        b.field("mode", &MinMaxFloat::mode)
            .field("constant", &MinMaxFloat::constant)
            .field("constantMin", &MinMaxFloat::constantMin)
            .field("constantMax", &MinMaxFloat::constantMax);
    }

    MinMaxMode mode = MinMaxMode::Constant;
    float constant = 1;
    float constantMin = 0;
    float constantMax = 1;

    static MinMaxFloat of(float c) { return {MinMaxMode::Constant, c, c, c}; }
    static MinMaxFloat between(float lo, float hi) {
        return {MinMaxMode::TwoConstants, lo, lo, hi};
    }

    // The largest value it can give: the constant, or the larger of the two.
    float upperConstant() const {
        return mode == MinMaxMode::Constant ? constant : std::max(constantMin, constantMax);
    }
    float lowerConstant() const {
        return mode == MinMaxMode::Constant ? constant : std::min(constantMin, constantMax);
    }
    float draw(Random& r) const {
        return mode == MinMaxMode::Constant ? constant : r.range(lowerConstant(), upperConstant());
    }
};

}  // namespace engine
