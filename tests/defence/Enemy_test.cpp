// Walkers: the three stretches of the walk, hits and flashes, the death and its reward, the fall,
// grey and shrink, and standing still once the level is lost.
#include <gtest/gtest.h>

#include <set>

#include "defence/defence_fixture.h"

namespace {

class EnemyTest : public DefenceTest {
  protected:
    engine::Color ColorOf(Enemy& e) {
        return e.gameObject()
            .getComponentInChildren<engine::SkinnedMeshRenderer>(true)
            ->renderColor();
    }
    engine::Animator& ModelOf(Enemy& e) {
        return *e.gameObject().getComponentInChildren<engine::Animator>(true);
    }
};

const engine::Color kBody{0.4f, 0.6f, 0.3f, 1};

TEST_F(EnemyTest, WalksToTheLineThenTurnsAndWalksToThePlayerPoint) {
    defence.standardPoints = {{2, 0, 20}};
    defence.enemyMoveTime = 2;
    MakeDefence();
    SpawnWave();
    ASSERT_EQ(Walkers().size(), 1u);
    Enemy& e = *Walkers()[0];
    EXPECT_EQ(ModelOf(e).stateName(), "Zombie Run");
    RunFor(1.0);  // about half the first stretch: only z moves, linearly
    EXPECT_NEAR(e.transform().position().z, 13.6, 0.15);
    EXPECT_FLOAT_EQ(e.transform().position().x, 2);
    RunFor(1.0);
    EXPECT_NEAR(e.transform().position().z, 8, 0.05);
    RunFor(0.25 + 1.5);  // the turn, then half the last stretch
    EXPECT_NEAR(e.transform().position().x, 0.97, 0.05);
    EXPECT_NEAR(e.transform().position().z, 4.9, 0.15);
    RunFor(5);  // it arrives and stays
    EXPECT_NEAR(e.transform().position().x, 0, 1e-4);
    EXPECT_NEAR(e.transform().position().z, 2, 1e-4);
    EXPECT_FALSE(e._death);
}

TEST_F(EnemyTest, FlashesOnEachHitAndDiesOnTheHitThatEndsItsHitPoints) {
    defence.standardPoints = {{0, 0, 20}};
    MakeDefence();
    SpawnWave();
    Enemy& e = *Walkers()[0];
    DefenceRecord record(*world);
    for (int hit : {4, 4}) {
        e.TakeDamage(hit);
        RunFor(0.02);
        EXPECT_NE(ColorOf(e), kBody);  // flashing
        RunFor(0.1);
        EXPECT_EQ(ColorOf(e), kBody);  // two flashes end on the body's colour
        EXPECT_FALSE(e._death);
    }
    e.TakeDamage(2);
    EXPECT_TRUE(e._death);
    EXPECT_TRUE(Walkers().empty());
    EXPECT_EQ(Coins(), 110);
    e.TakeDamage(2);  // a second hit in the same step: no second reward
    EXPECT_EQ(Coins(), 110);
    EXPECT_EQ(record.order, (std::vector<std::string>{"finish", "money"}));
}

TEST_F(EnemyTest, HitsCloseTogetherNeverLeaveTheBodyTinted) {
    defence.standardPoints = {{0, 0, 20}};
    defence.health[0] = 100;
    MakeDefence();
    SpawnWave();
    Enemy& e = *Walkers()[0];
    for (int i = 0; i < 5; ++i) {
        e.TakeDamage(1);
        RunFor(0.03);
    }
    RunFor(0.2);
    EXPECT_EQ(ColorOf(e), kBody);
}

TEST_F(EnemyTest, TheRewardIsTheStartingHitPointsTimesTheMultiplier) {
    struct Case {
        int health, multiplier, damage;
        float paid;
    };
    const Case cases[] = {
        {10, 1, 10, 10},
        {10, 3, 50, 30},   // overkill pays no more
        {7, 3, 9999, 21},  // the walls' damage
        {9999, 2, 9999, 19998},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        defence.health[0] = c.health;
        defence.multiplier = c.multiplier;
        defence.standardPoints = {{0, 0, 20}};
        MakeDefence();
        SpawnWave();
        Walkers()[0]->TakeDamage(c.damage);
        EXPECT_EQ(Coins(), 100 + c.paid);
    }
}

TEST_F(EnemyTest, DeathStopsTheWalkFallsOneOfTwoWaysGreysShrinksAndGoes) {
    defence.standardPoints.clear();
    for (int i = 0; i < 24; ++i) defence.standardPoints.push_back({0.1f * i, 0, 20});
    defence.enemyMoveTime = 20;
    defence.cooldown = 10;  // longer than the wave takes to spawn, so one wave comes
    MakeDefence();
    SpawnWave();
    ASSERT_EQ(Walkers().size(), 24u);
    const std::vector<engine::Handle<Enemy>> walkers = Walkers();
    Enemy& first = *walkers[0];
    const glm::vec3 at = first.transform().position();
    for (const auto& e : walkers) e->TakeDamage(100);
    EXPECT_FALSE(first.getComponent<engine::Collider>()->enabled());
    RunFor(1);
    EXPECT_EQ(first.transform().position(), at);
    EXPECT_EQ(first.getComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(ColorOf(first), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    std::set<std::string> falls;
    for (const auto& e : walkers) {
        ASSERT_EQ(ModelOf(*e).triggerHistory().size(), 1u);
        falls.insert(ModelOf(*e).triggerHistory()[0]);
    }
    EXPECT_EQ(falls, (std::set<std::string>{"death0", "death1"}));
    RunFor(2.95);  // just short of 4 s after the death: still full size
    EXPECT_EQ(first.transform().localScale(), glm::vec3(1));
    RunFor(0.5);
    EXPECT_LT(first.transform().localScale().x, 1);
    RunFor(0.6);
    EXPECT_FALSE(walkers[0]);
}

TEST_F(EnemyTest, AfterTheLossWalkersStandWalkingAndCanStillBeKilledForTheirReward) {
    defence.standardPoints = {{-1, 0, 20}, {1, 0, 20}};
    MakeDefence();
    SpawnWave();
    RunFor(0.5);
    Wall::levelFailEvent.raise();
    const glm::vec3 at = Walkers()[0]->transform().position();
    RunFor(2);
    EXPECT_EQ(Walkers()[0]->transform().position(), at);
    EXPECT_EQ(ModelOf(*Walkers()[0]).stateName(), "Zombie Run");
    Walkers()[0]->TakeDamage(10);
    EXPECT_EQ(Coins(), 110);
}

}  // namespace
