// Small option types shared by the tween classes and helpers.
#pragma once

#include <cstdint>

#include "engine/reflect/field_codec.h"

namespace engine::tween {

// What happens when one loop of a looping tween ends.
enum class LoopType : std::uint8_t {
    Restart,      // jump back to the start value and play again
    Yoyo,         // play backwards to the start value, then forwards again, ...
    Incremental,  // each loop starts where the last one ended: start + n × (end - start)
};

// How a rotation tween to Euler angles turns.
enum class RotateMode {
    Fast,           // the shortest way to the end rotation (never more than 180° about an axis)
    FastBeyond360,  // the Euler angles themselves are tweened, so 720° turns twice
};

// Which clock a tween follows.
enum class TimeMode : std::uint8_t {
    Game,  // scaled game time: stands still at time scale 0
    Real,  // unscaled real time
    // Scaled game time in physics steps: advances inside each step, before the physics moves
    // anything, so that what it moves is where the step's contacts see it.
    Fixed,
};

// How a shake picks its directions.
enum class ShakeMode {
    Random,    // each shake heads roughly away from the last, turned by up to `randomness` degrees
    Harmonic,  // the shakes swing back and forth along one random direction
};

}  // namespace engine::tween

HOLDFAST_ENUM_NAMES(engine::tween::LoopType, "Restart", "Yoyo", "Incremental");
HOLDFAST_ENUM_NAMES(engine::tween::RotateMode, "Fast", "FastBeyond360");
HOLDFAST_ENUM_NAMES(engine::tween::TimeMode, "Game", "Real", "Fixed");
HOLDFAST_ENUM_NAMES(engine::tween::ShakeMode, "Random", "Harmonic");
