// Tweens on the physics steps' clock, and replaying a kept tween from where its target is now.
#include <gtest/gtest.h>

#include "engine/physics/physics_fixture.h"
#include "engine/tween/tweens.h"

namespace tw = engine::tween;

TEST(FixedStepTween, AdvancesOnlyInPhysicsStepsAndBeforeTheirContacts) {
    PhysicsScene s;
    s.gate({1, 0, 0}, {0.2f, 1, 1});
    auto& walker = s.walker("Walker", {0, 0, 0});
    // 0.5 units per step: at x = 1 after the second step, in the gate within that very step.
    tw::moveX(walker.transform(), 2, 0.08f)
        .setEase(tw::Ease::Linear)
        .setTimeMode(tw::TimeMode::Fixed);
    // Half-step frames: the tween moves on every other frame only.
    const float half = engine::Time::kFixedDelta / 2;
    std::vector<float> xs;
    std::vector<Calls> calls;
    for (int i = 0; i < 4; ++i) {
        s.calls.clear();
        s.world.frame(half);
        xs.push_back(walker.transform().position().x);
        calls.push_back(s.take());
    }
    EXPECT_NEAR(xs[0], 0.f, 1e-5f);
    EXPECT_NEAR(xs[1], 0.5f, 1e-5f);
    EXPECT_NEAR(xs[2], 0.5f, 1e-5f);
    EXPECT_NEAR(xs[3], 1.f, 1e-5f);
    EXPECT_TRUE(calls[1].empty());
    EXPECT_EQ(calls[3], (Calls{"gate:Enter(Walker)"}));
}

TEST(FixedStepTween, FrozenAtTimeScaleZero) {
    PhysicsScene s;
    auto& o = s.object("O", {0, 0, 0});
    tw::moveX(o.transform(), 1, 1).setTimeMode(tw::TimeMode::Fixed);
    s.world.time().timeScale = 0;
    for (int i = 0; i < 5; ++i) s.frame();
    EXPECT_EQ(o.transform().position().x, 0.f);
}

// The frame's pass is skipped while every tween steps with physics; a tween moved to the frame's
// clock, or made on it after the others were freed, must still play on frames without a step.
TEST(FixedStepTween, AFrameClockTweenAmongPhysicsOnesPlaysOnEveryFrame) {
    PhysicsScene s;
    auto& a = s.object("A", {0, 0, 0});
    auto& b = s.object("B", {0, 0, 0});
    auto& c = s.object("C", {0, 0, 0});
    const float tenth = engine::Time::kFixedDelta / 10;  // frames too short for a physics step
    tw::moveX(a.transform(), 1, 1).setEase(tw::Ease::Linear).setTimeMode(tw::TimeMode::Fixed);
    auto switched = tw::moveX(b.transform(), 1, 1)
                        .setEase(tw::Ease::Linear)
                        .setTimeMode(tw::TimeMode::Fixed)
                        .setTimeMode(tw::TimeMode::Game);
    tw::moveX(c.transform(), 1, tenth).setTimeMode(tw::TimeMode::Real);  // done and freed at once
    s.world.frame(tenth);
    s.world.frame(tenth);
    EXPECT_EQ(c.transform().position().x, 1.f);
    EXPECT_EQ(a.transform().position().x, 0.f);
    const float bx = b.transform().position().x;
    EXPECT_GT(bx, 0.f);
    switched.setTimeMode(tw::TimeMode::Fixed);
    s.world.frame(tenth);
    EXPECT_EQ(b.transform().position().x, bx);  // on the physics clock now: waits for a step
    tw::moveY(a.transform(), 1, 1).setTimeMode(tw::TimeMode::Game);
    s.world.frame(tenth);
    s.world.frame(tenth);
    EXPECT_GT(a.transform().position().y, 0.f);
}

TEST(TweenReplay, StartsAgainFromWhereTheTargetIsNowWithItsNewLength) {
    PhysicsScene s;
    auto& o = s.object("O", {0, 0, 0});
    auto walk = tw::moveX(o.transform(), 0, 0.04f).setEase(tw::Ease::Linear).setAutoKill(false);
    o.transform().setPosition({4, 0, 0});
    for (int i = 0; i < 3; ++i) s.frame();
    ASSERT_TRUE(walk.isComplete());
    EXPECT_EQ(o.transform().position().x, 0.f);

    // The pooled object comes back somewhere else: nothing old is written over it.
    o.transform().setPosition({10, 0, 0});
    walk.setDuration(0.08f).replay();
    EXPECT_EQ(o.transform().position().x, 10.f);
    s.frame();
    EXPECT_NEAR(o.transform().position().x, 7.5f, 1e-4f);
    for (int i = 0; i < 3; ++i) s.frame();
    EXPECT_TRUE(walk.isComplete());
    EXPECT_EQ(o.transform().position().x, 0.f);

    walk.kill();
    walk.replay();  // gone: does nothing
    EXPECT_FALSE(walk.active());
}
