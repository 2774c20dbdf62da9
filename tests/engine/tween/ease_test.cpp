// Easing curves: end points and midpoints of every family, and the flash family's ends.
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

using engine::tween::Ease;
using engine::tween::evaluate;

namespace {

struct Mid {
    Ease ease;
    float mid;
};

// Midpoints worked out by hand from each family's formula.
const Mid kMids[] = {
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
    {Ease::InOutCirc, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

}  // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndHasItsMidpoint) {
    for (const Mid& m : kMids) {
        SCOPED_TRACE(static_cast<int>(m.ease));
        EXPECT_EQ(evaluate(m.ease, 0.f), 0.f);
        EXPECT_EQ(evaluate(m.ease, 1.f), 1.f);
        EXPECT_NEAR(evaluate(m.ease, 0.5f), m.mid, 2e-5f);
        // Outside [0, 1] the curve holds its end values.
        EXPECT_EQ(evaluate(m.ease, -0.5f), 0.f);
        EXPECT_EQ(evaluate(m.ease, 1.5f), 1.f);
    }
}

TEST(Ease, FlashEndsAtStartAfterAnEvenCountAndReachesTheEndOnEveryOddFlash) {
    for (Ease e : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
        SCOPED_TRACE(static_cast<int>(e));
        for (float period : {-1.f, -0.5f, 0.f, 0.5f, 1.f}) {
            EXPECT_EQ(evaluate(e, 0.f, 2, period), 0.f);
            EXPECT_EQ(evaluate(e, 1.f, 2, period), 0.f);
            EXPECT_EQ(evaluate(e, 1.f, 3, period), 1.f);
            EXPECT_EQ(evaluate(e, 1.f, 4, period), 0.f);
            // Every value stays between start and end.
            for (int i = 0; i <= 100; ++i) {
                float v = evaluate(e, i / 100.f, 3, period);
                EXPECT_GE(v, 0.f);
                EXPECT_LE(v, 1.f);
            }
        }
    }
    // Plain flash keeps an even pace: with two flashes the end value is reached half way.
    EXPECT_FLOAT_EQ(evaluate(Ease::Flash, 0.5f, 2, 0), 1.f);
    EXPECT_FLOAT_EQ(evaluate(Ease::Flash, 0.25f, 2, 0), 0.5f);
    EXPECT_FLOAT_EQ(evaluate(Ease::Flash, 1.f / 6, 3, 0), 0.5f);
    // A non-whole or too-small count is rounded, at least one flash.
    EXPECT_EQ(evaluate(Ease::Flash, 1.f, 0, 0), 1.f);
    EXPECT_EQ(evaluate(Ease::Flash, 1.f, 1.6f, 0), 0.f);
}
