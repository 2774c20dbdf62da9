// Weapons: range and cooldown, holding an out-of-range target, the tap boost's steps and the
// boost built up before a weapon starts, volley and burst shot counts and timing, retargeting
// with and without another walker, a melee strike at a target that has gone, and the freeze.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "defence/weapon_fixture.h"

namespace {

// Degrees around the vertical axis: 0 faces +z and 90 faces +x, which is why x comes first in
// atan2. Height is ignored. For (5, 0, 11) the result is about 24.4.
float Yaw(const glm::vec3& forward) {
    return glm::degrees(std::atan2(forward.x, forward.z));
}
// The heading from `from` to `to`, level.
float YawTo(glm::vec3 from, glm::vec3 to) {
    return Yaw(to - from);
}

}  // namespace

TEST_F(WeaponTest, ATargetOutOfRangeIsFacedButNotFiredAtThenFiredAtOnceEveryCooldown) {
    // The text passed to Fired matches the weapon's power in these tests, so the two have to be
    // changed together.
    gun = {.projectile = false, .range = 10, .cooldown = 2, .power = 7};
    Make({{0, 0, 20}});
    Place(0, {5, 0, 11});  // 12.08 away
    Weapon& weapon = Arm();
    RunFor(4);
    EXPECT_EQ(Fired("7"), 0);
    EXPECT_NEAR(Yaw(SoldierModel().transform().forward()), YawTo({0, 0, 0}, {5, 0, 11}), 1.0f)
        << "the soldier turns to his target";
    EXPECT_NEAR(Yaw(weapon.model->transform().forward()), YawTo({0, 0, 0}, {5, 0, 11}), 0.5f);

    Place(0, {5, 0, 8});  // 9.43 away
    // Long enough for strikes at about 0, 2 and 4 s but not for the one due at 6 s. The walker is
    // left with 1000 - 21 = 979.
    RunFor(5.5);
    EXPECT_EQ(Fired("7"), 3) << "at once, then 2 and 4 s later";
    EXPECT_EQ(HealthOf(Walker(0)), 1000 - 3 * 7) << "each strike takes the weapon's power";
}

TEST_F(WeaponTest, AWeaponHoldsItsTargetOutOfRangeUntilItDies) {
    gun = {.projectile = false, .range = 10, .cooldown = 1, .power = 2};
    Make({{0, 0, 20}, {1, 0, 20}});
    Place(0, {0, 0, 5});
    Place(1, {0, 0, 30});
    Arm();
    RunFor(0.05);  // started: the first walker, the closest, is its target
    // The walkers trade places: the target is now beyond the range of 10 and the other stands well
    // inside it. Three cooldowns without a shot show that distance alone does not make the weapon
    // choose again.
    Place(0, {0, 0, 15});
    Place(1, {0, 0, 3});
    RunFor(3);
    EXPECT_EQ(Fired("2"), 0);
    EXPECT_EQ(HealthOf(Walker(1)), 1000);

    Walker(0).TakeDamage(100000);  // dies: the weapon turns to the other walker
    RunFor(1.5);
    EXPECT_GE(Fired("2"), 1);
    EXPECT_LT(HealthOf(Walker(0)), 1000);
}

TEST_F(WeaponTest, TapBoostStepsMoveTheCooldownBetweenHalfAndWhole) {
    gun = {.cooldown = 2};
    Make({{0, 0, 40}});
    Weapon& weapon = Arm();
    RunFor(0.05);
    // Each raise takes off cooldown / 20, here 2 / 20 = 0.1, down to half the cooldown. The last
    // two entries go past that limit and must stay at 1.0.
    const float expectedUp[] = {1.9f, 1.8f, 1.7f, 1.6f, 1.5f, 1.4f,
                                1.3f, 1.2f, 1.1f, 1.0f, 1.0f, 1.0f};
    for (float expected : expectedUp) {
        WeaponSpeedUp::speedUpEvent.raise(20);
        EXPECT_NEAR(weapon.CurrentCooldown(), expected, 1e-4f);
    }
    // The first step down gives 1.1 at once, so the two surplus taps above were not saved up. The
    // eleventh must not go beyond the whole cooldown.
    const float expectedDown[] = {1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f, 2.0f};
    for (float expected : expectedDown) {
        WeaponSpeedUp::speedDownEvent.raise(20);
        EXPECT_NEAR(weapon.CurrentCooldown(), expected, 1e-4f);
    }
}

TEST_F(WeaponTest, AWeaponStartsWithTheBoostAlreadyBuiltUp) {
    gun = {.cooldown = 2};
    Make({{0, 0, 40}});
    auto& boost = Find<WeaponSpeedUp>("WeaponSpeedUp");
    ASSERT_EQ(boost.TapCount(), 0);
    // The taps come before the weapon exists, so it cannot learn of them from the events and has
    // to read the count as it starts. Four taps of 20 leave 1 - 0.2 = 0.8 of the cooldown, 1.6 s.
    for (int i = 0; i < 4; ++i) boost.DecreaseCooldown({});
    Weapon& weapon = Arm();
    world->frame(kDt);
    EXPECT_FLOAT_EQ(weapon.CurrentCooldown(), 0.8f * 2);
}

TEST_F(WeaponTest, ABurstFiresOneAimedShotPerMuzzleAQuarterSecondApart) {
    // Three extras and the first shot make four. The tiny speed keeps the shots almost at their
    // muzzles, so they can still be counted and their headings measured.
    gun = {.automatic = true,
           .extras = 3,
           .range = 10,
           .cooldown = 2,
           .power = 3,
           .shot = {.speed = 0.001f}};
    Make({{0, 0, 20}});
    Place(0, {2, 0, 8});
    ArmAndFire();
    EXPECT_EQ(Shots().size(), 1u);
    // Shots are due about 0, 0.25, 0.5 and 0.75 s after firing. The checks at 0.2, 0.3 and 0.8 s
    // fall between those times, and all end well before the next burst at 2 s.
    RunFor(0.2);
    EXPECT_EQ(Shots().size(), 1u);
    RunFor(0.1);
    EXPECT_EQ(Shots().size(), 2u);
    RunFor(0.5);
    ASSERT_EQ(Shots().size(), 4u);
    EXPECT_EQ(Fired("3"), 4);
    // The muzzles stand apart, so each shot's expected heading is worked out from its own
    // position.
    for (Projectile* shot : Shots()) {
        const glm::vec3 at = shot->transform().position();
        EXPECT_NEAR(Yaw(shot->transform().forward()), YawTo(at, {2, 0, 8}), 1.0f);
        EXPECT_NEAR(shot->transform().forward().y, 0, 1e-4f) << "level with the weapon";
    }
}

TEST_F(WeaponTest, AVolleyLeavesAtOnceWithOnlyTheFirstShotAimed) {
    gun = {.automatic = false,
           .extras = 2,
           .range = 10,
           .cooldown = 2,
           .power = 4,
           .shot = {.speed = 0.001f}};
    Make({{0, 0, 20}});
    Place(0, {-3, 0, 8});
    Weapon& weapon = ArmAndFire();
    const std::vector<Projectile*> shots = Shots();
    ASSERT_EQ(shots.size(), 3u);
    // Three projectiles count as one firing here, while a burst counts one for each shot.
    EXPECT_EQ(Fired("4"), 1);
    EXPECT_NEAR(Yaw(shots[0]->transform().forward()),
                YawTo(shots[0]->transform().position(), {-3, 0, 8}), 1.0f);
    // The others keep their muzzles' headings (20 and 40 degrees off the turned model), levelled.
    const float modelYaw = Yaw(weapon.model->transform().forward());
    // Starts at 1 because shot 0 is the aimed one. Headings are compared with the turned model,
    // not the world.
    for (int i = 1; i <= 2; ++i) {
        const glm::vec3 f = shots[static_cast<std::size_t>(i)]->transform().forward();
        EXPECT_NEAR(Yaw(f), modelYaw + 20.0f * float(i), 0.5f);
        EXPECT_NEAR(f.y, 0, 1e-4f);
    }
}

TEST_F(WeaponTest, WithNoOtherWalkerTheWeaponWaitsAndTakesTheNextOneToCome) {
    gun = {.automatic = true,
           .extras = 2,
           .range = 10,
           .cooldown = 2,
           .power = 5,
           .shot = {.speed = 0.001f}};
    // A second wave is needed so that another walker can arrive after the only one has died.
    defence.waveCount = 2;
    Make({{0, 0, 20}});
    Place(0, {3, 0, 8});
    Weapon& weapon = ArmAndFire();
    ASSERT_EQ(Shots().size(), 1u);
    engine::Handle<Enemy> first = &Walker(0);
    first->TakeDamage(100000);
    EXPECT_TRUE(weapon.Target() == first) << "the dying walker is kept";
    // Covers the two remaining shots, due at about 0.25 and 0.5 s.
    RunFor(0.6);
    // The burst under way aims its remaining shots at the dying walker.
    ASSERT_EQ(Shots().size(), 3u);
    for (Projectile* shot : Shots())
        EXPECT_NEAR(Yaw(shot->transform().forward()),
                    YawTo(shot->transform().position(), {3, 0, 8}), 1.0f);
    // Noted once the burst has ended. The later comparison is exact, so even a slight turn towards
    // the dying walker would fail.
    const glm::quat facing = SoldierModel().transform().rotation();
    RunFor(1.0);
    EXPECT_EQ(Fired("5"), 3) << "no new firing at the dying walker";
    EXPECT_EQ(SoldierModel().transform().rotation(), facing) << "and no turning";

    // The second wave: its walker becomes the target in the frame after it registers.
    while (Walkers().empty()) world->frame(kDt);
    engine::Handle<Enemy> next = Walkers()[0];
    // The loop above stops in the frame that registers the walker, so a single further frame is
    // all the weapon gets to take it as its target.
    world->frame(kDt);
    EXPECT_TRUE(weapon.Target() == next);
}

TEST_F(WeaponTest, AMeleeStrikeAtAWalkerThatHasGoneDoesNothing) {
    gun = {.projectile = false, .range = 10, .cooldown = 2, .power = 6};
    Make({{0, 0, 20}});
    Place(0, {0, 0, 3});
    ArmAndFire();
    // Gone before the strike lands, half the aiming state's length later.
    world->destroy(Walker(0).gameObject());
    // The walker was destroyed rather than killed, so the pending strike has no object left to
    // hit. The error log is checked too, since a problem could be logged without being thrown.
    EXPECT_NO_THROW(RunFor(1));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WeaponTest, AfterALossNoWeaponStartsAShotButABurstUnderWayEnds) {
    gun = {.automatic = true,
           .extras = 3,
           .range = 10,
           .cooldown = 0.5f,
           .power = 8,
           .shot = {.speed = 0.001f}};
    Make({{0, 0, 20}});
    Place(0, {0, 0, 8});
    ArmAndFire();
    // Raised after the first shot, while three of the burst are still to come. With a cooldown of
    // 0.5 s, the next 3 s would have room for further bursts, so a total of four shows that none
    // began.
    Wall::levelFailEvent.raise();
    RunFor(3);
    EXPECT_EQ(Shots().size(), 4u);
    EXPECT_EQ(Fired("8"), 4);
}

TEST_F(WeaponTest, ABoostWithNoTapsToCountLeavesTheCooldownWhole) {
    gun = {.cooldown = 2};
    // With a tap limit of 0, a step worked out as cooldown / limit would divide by zero. The start
    // and both events must all leave the cooldown at 2.
    Make({{0, 0, 40}}, {0, 0, 0}, /*maxTap=*/0);
    Weapon& weapon = Arm();
    world->frame(kDt);
    EXPECT_FLOAT_EQ(weapon.CurrentCooldown(), 2);
    WeaponSpeedUp::speedUpEvent.raise(0);
    EXPECT_FLOAT_EQ(weapon.CurrentCooldown(), 2);
    WeaponSpeedUp::speedDownEvent.raise(0);
    EXPECT_FLOAT_EQ(weapon.CurrentCooldown(), 2);
}
