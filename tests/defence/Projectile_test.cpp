// Projectiles: plain, penetrating and explosive hits, the lifetime, and objects on other layers.
#include <gtest/gtest.h>

#include <algorithm>

#include "defence/weapon_fixture.h"
#include "engine/physics/box_collider.h"

namespace {

// Flies single shots down a lane of walkers and checks who was hurt, what a blast left behind and
// when the shot itself is gone. A test fills gun.shot before Make builds the lane, then Fire
// launches a copy of the "Shot" template from the origin and RunFor lets it fly. Results are read
// from walker health, from leftover "Blast" objects and from an engine handle to the shot, which
// turns false once the shot is destroyed.
class ProjectileTest : public WeaponTest {
  protected:
    // A shot at the soldier's side of the lane, flying along +z.
    Projectile& Fire(glm::vec3 from = {0, 0, 0}) {
        auto& copy = world->instantiate(*world->findTemplate("Shot"), from, glm::quat(1, 0, 0, 0));
        return *copy.getComponent<Projectile>();
    }
    // The values follow the order of Walkers(), and the tests compare them position by position
    // with the indices given to Place. Starting health of 100 against damage of 4 to 7 keeps every
    // walker alive.
    std::vector<int> Healths() {
        std::vector<int> out;
        for (const auto& e : Walkers()) out.push_back(HealthOf(*e));
        return out;
    }
    int Blasts() {
        int n = 0;
        // Only objects still in the world are counted, so a blast already removed by the time of
        // the call does not show. Templates are skipped because they are never part of the action.
        for (const auto& o : world->objects())
            if (!o->isTemplate() && o->name().starts_with("Blast")) ++n;
        return n;
    }
};

}  // namespace

// Each walker hit loses 4, so 96 marks a hit and 100 a miss. Three penetrating hits reach the
// first three walkers and leave the fourth alone, while a hit count of 0 still costs the first
// walker 4 before the shot is spent.
TEST_F(ProjectileTest, ShotsHitWalkersInTheirWayAsLongAsTheyHaveHitsLeft) {
    struct Case {
        const char* name;
        ShotSpec shot;
        std::vector<int> healths;  // of four walkers in a row, after the shot has flown
    };
    const Case cases[] = {
        {"plain", {.health = 1, .damage = 4}, {96, 100, 100, 100}},
        {"penetrating, 3 hits", {.health = 3, .damage = 4, .penetrate = true}, {96, 96, 96, 100}},
        {"penetrating, 1 hit", {.health = 1, .damage = 4, .penetrate = true}, {96, 100, 100, 100}},
        {"penetrating, 0 hits", {.health = 0, .damage = 4, .penetrate = true}, {96, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gun.shot = c.shot;
        // The speed goes in after the copy, because assigning the whole case replaces every field
        // of gun.shot.
        gun.shot.speed = 0.2f;
        walkerHealth = 100;
        Make({{0, 0, 20}, {1, 0, 20}, {2, 0, 20}, {3, 0, 20}});
        for (int i = 0; i < 4; ++i) Place(i, {0, 0, 3.0f + 2.0f * float(i)});
        engine::Handle<Projectile> shot = &Fire();
        RunFor(3);
        EXPECT_EQ(Healths(), c.healths);
        EXPECT_FALSE(shot) << "spent";
        EXPECT_EQ(Blasts(), 0);
    }
}

// Walker 1 stands about 1.03 from walker 0, inside the 1.5 radius, and walker 2 is 4 to the side.
// The touched walker must end at 93, not 86, which shows that contact and blast do not both charge
// it.
TEST_F(ProjectileTest, AnExplosiveShotDamagesEveryWalkerInItsBlastOnce) {
    gun.shot = {.health = 1, .damage = 7, .speed = 0.2f, .explosive = true, .aoe = 1.5f};
    walkerHealth = 100;
    Make({{0, 0, 20}, {1, 0, 20}, {2, 0, 20}});
    Place(0, {0, 0, 4});        // touched
    Place(1, {0.9f, 0, 4.5f});  // within the blast
    Place(2, {4, 0, 4});        // outside it
    engine::Handle<Projectile> shot = &Fire();
    RunFor(2);
    EXPECT_EQ(Healths(), (std::vector<int>{93, 93, 100}));
    EXPECT_EQ(Blasts(), 1);
    EXPECT_FALSE(shot);
}

TEST_F(ProjectileTest, AShotThatTouchesNothingVanishesAtTheEndOfItsLifetime) {
    for (float lifetime : {5.0f, 1.2f}) {
        SCOPED_TRACE(lifetime);
        gun.shot = {.speed = 0.01f, .lifetime = lifetime};
        Make({});
        engine::Handle<Projectile> shot = &Fire();
        // The two checks lie 0.05 s either side of the end: for a lifetime of 1.2 the shot is
        // there at 1.15 s and gone at 1.25 s.
        RunFor(lifetime - 0.05);
        EXPECT_TRUE(shot);
        RunFor(0.1);
        EXPECT_FALSE(shot);
    }
}

TEST_F(ProjectileTest, ObjectsOnOtherLayersAreNeverHit) {
    gun.shot = {.health = 1, .damage = 5, .speed = 0.2f};
    walkerHealth = 100;
    Make({{0, 0, 20}});
    Place(0, {0, 0, 6});
    // A wall-like block on the default layer across the shot's way, carrying a walker's
    // component to show that the layer alone decides.
    auto& block = world->createObject("Block");
    block.transform().setPosition({0, 0, 3});
    block.addComponent<engine::BoxCollider>().setSize({2, 2, 0.5f});
    engine::Handle<Projectile> shot = &Fire();
    RunFor(2);
    // The block stands at z 3, before the walker at z 6. A shot with one hit that had spent it on
    // the block could not have brought the walker to 95.
    EXPECT_EQ(Healths(), std::vector<int>{95});
    EXPECT_FALSE(shot);
}

TEST_F(ProjectileTest, APlainHitOnSomethingOnTheWalkersLayerThatIsNoWalkerDoesNothing) {
    gun.shot = {.health = 1, .damage = 5, .speed = 0.2f};
    walkerHealth = 100;
    Make({{0, 0, 20}});
    Place(0, {0, 0, 6});
    auto& stray = world->createObject("Stray");
    stray.setLayer(kEnemyLayer);
    stray.transform().setPosition({0, 0, 3});
    stray.addComponent<engine::BoxCollider>().setSize({2, 2, 0.5f});
    engine::Handle<Projectile> shot = &Fire();
    int entered = 0;
    // The listener has to be added before the run, since the shot no longer exists afterwards.
    shot->enterEvent.add(*shot, [&] { ++entered; });
    EXPECT_NO_THROW(RunFor(2));
    EXPECT_EQ(entered, 1);
    EXPECT_FALSE(shot) << "spent on it all the same";
    EXPECT_EQ(Healths(), std::vector<int>{100});
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ProjectileTest, APlainShotMeetingTwoWalkersInOneStepHitsOnlyOne) {
    gun.shot = {.health = 1, .damage = 5, .speed = 0.2f};
    walkerHealth = 100;
    Make({{0, 0, 20}, {1, 0, 20}});
    Place(0, {-0.2f, 0, 4});
    Place(1, {0.2f, 0, 4});
    Fire();
    RunFor(2);
    std::vector<int> healths = Healths();
    // Which of the two is hit is left open, so sorting makes either outcome read as 95, 100.
    std::sort(healths.begin(), healths.end());
    EXPECT_EQ(healths, (std::vector<int>{95, 100}));
}
