// The easing curves. Penner's families, written out so that every curve ends exactly on 0 and 1,
// and the flash family of our own (see flash() below).
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::tween {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float bounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Amplitude a (below 1 counts as 1) and period p of the elastic family.
float elasticIn(float t, float a, float p) {
    float s;
    if (a < 1) {
        a = 1;
        s = p / 4;
    } else {
        s = p / (2 * kPi) * std::asin(1 / a);
    }
    t -= 1;
    return -(a * std::pow(2.f, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
}

float elasticOut(float t, float a, float p) {
    return 1 - elasticIn(1 - t, a, p);
}

// Flash: the value travels from start to end and back `flashes` times, so an odd count ends on
// the end value and an even count back on the start, every odd flash reaching the end value.
// The family's in / out / in-out first warps the time with a quad curve, so that in-flash packs
// the flashes towards the end and out-flash towards the beginning. The period (-1 to 1) shapes
// each flash: 0 moves at an even pace, towards 1 each flash eases out (lingers at the value it
// heads for), towards -1 it eases in (lingers at the value it leaves).
float flash(float t, float flashes, float period, int family) {
    switch (family) {
        case 1:
            t = t * t;
            break;
        case 2:
            t = 1 - (1 - t) * (1 - t);
            break;
        case 3:
            t = t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
            break;
        default:
            break;
    }
    const int n = std::max(1, static_cast<int>(std::lround(flashes)));
    const float scaled = t * static_cast<float>(n);
    int k = std::min(n - 1, static_cast<int>(scaled));
    float s = std::clamp(scaled - static_cast<float>(k), 0.f, 1.f);
    const float p = std::clamp(period, -1.f, 1.f);
    const float exponent = 1 + std::abs(p);
    if (p > 0)
        s = 1 - std::pow(1 - s, exponent);
    else if (p < 0)
        s = std::pow(s, exponent);
    return (k % 2 == 0) ? s : 1 - s;
}

}  // namespace

bool isFlash(Ease e) {
    return e == Ease::Flash || e == Ease::InFlash || e == Ease::OutFlash || e == Ease::InOutFlash;
}

float evaluateCurve(Ease e, float t, float o, float period) {
    // The default overshoot is the back family's; left at it, the elastic curves keep their
    // plain amplitude of 1.
    const float amplitude = o == kDefaultOvershoot ? 1.f : o;
    if (isFlash(e)) {
        t = std::clamp(t, 0.f, 1.f);
        return flash(t, o, period, static_cast<int>(e) - static_cast<int>(Ease::Flash));
    }
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3.f) / 2;
        case Ease::InQuart:
            return std::pow(t, 4.f);
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * std::pow(t, 4.f) : 1 - std::pow(2 - 2 * t, 4.f) / 2;
        case Ease::InQuint:
            return std::pow(t, 5.f);
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * std::pow(t, 5.f) : 1 - std::pow(2 - 2 * t, 5.f) / 2;
        case Ease::InExpo:
            return std::pow(2.f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2
                            : (2 - std::pow(2.f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InElastic:
            return elasticIn(t, amplitude, period == 0 ? 0.3f : period);
        case Ease::OutElastic:
            return elasticOut(t, amplitude, period == 0 ? 0.3f : period);
        case Ease::InOutElastic: {
            const float p = period == 0 ? 0.45f : period;
            return t < 0.5f ? elasticIn(2 * t, amplitude, p) / 2
                            : (1 + elasticOut(2 * t - 1, amplitude, p)) / 2;
        }
        case Ease::InBack:
            return t * t * ((o + 1) * t - o);
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((o + 1) * u + o) + 1;
        }
        case Ease::InOutBack: {
            const float s = o * 1.525f;
            const float u = 2 * t;
            if (u < 1) return u * u * ((s + 1) * u - s) / 2;
            const float v = u - 2;
            return (v * v * ((s + 1) * v + s) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - bounceOut(1 - t);
        case Ease::OutBounce:
            return bounceOut(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
        default:
            return t;
    }
}

}  // namespace engine::tween
