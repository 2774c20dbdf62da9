// Easing curves: map a tween's time fraction in [0, 1] to its value fraction.
#pragma once

#include <cstdint>

#include "engine/reflect/field_codec.h"

namespace engine::tween {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// Every tween that sets no ease of its own uses this one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// The back family's overshoot when none is given (about 10 % past the end).
inline constexpr float kDefaultOvershoot = 1.70158f;

// The value fraction at time fraction t (clamped to [0, 1]). Every curve gives exactly 0 at t = 0
// and exactly 1 at t = 1, except the flash family, which ends at 1 after an odd number of flashes
// and at 0 after an even one.
//   overshootOrAmplitude: back: overshoot; elastic: amplitude (below 1 counts as 1, and the
//                         default overshoot means 1);
//                         flash: the number of flashes (rounded, at least 1).
//   period: elastic: oscillation period (0: the usual 0.3, 0.45 for in-out);
//           flash: shape of each flash, -1 to 1 (see ease.cpp).
float evaluateCurve(Ease ease, float t, float overshootOrAmplitude, float period);
inline float evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot,
                      float period = 0) {
    // Linear, what most tweens that run every step use, without a call.
    if (ease == Ease::Linear) return !(t > 0) ? 0.f : (t >= 1 ? 1.f : t);
    return evaluateCurve(ease, t, overshootOrAmplitude, period);
}

bool isFlash(Ease ease);

}  // namespace engine::tween

HOLDFAST_ENUM_NAMES(engine::tween::Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad",
                    "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic", "InQuart",
                    "OutQuart", "InOutQuart", "InQuint", "OutQuint", "InOutQuint", "InExpo",
                    "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InElastic",
                    "OutElastic", "InOutElastic", "InBack", "OutBack", "InOutBack", "InBounce",
                    "OutBounce", "InOutBounce", "Flash", "InFlash", "OutFlash", "InOutFlash");
