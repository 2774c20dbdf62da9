// Coin counters: credits at once and by flying coins, launch spacing, landings, the pool's limit.
#include <gtest/gtest.h>

#include "flow/flow_fixture.h"

namespace {

using Tovik::Common::CoinsManager;

class CoinsTest : public FlowTest {
  protected:
    CoinsManager& Coins() { return Find<CoinsManager>("CoinsManager"); }
    engine::Transform& CoinParent() { return *Coins().target->transform().parent(); }
    // Coins out of the queue: shown or flying.
    int Shown() {
        int n = 0;
        for (engine::Transform* t : CoinParent().children())
            n += t->gameObject().name() == "Coin" && t->gameObject().activeSelf();
        return n;
    }
    float Balance() { return Game().GetResource(0); }
};

TEST_F(CoinsTest, CoinsAreMadeUpFrontUnderTheTargetsParent) {
    level1.maxCoins = 4;
    MakeWorld();
    StartGame();
    int coins = 0;
    for (engine::Transform* t : CoinParent().children()) {
        if (t->gameObject().name() != "Coin") continue;
        ++coins;
        EXPECT_FALSE(t->gameObject().activeSelf());
        EXPECT_EQ(t->localScale(), glm::vec3(1, 1, 1));
    }
    EXPECT_EQ(coins, 4);
}

TEST_F(CoinsTest, AddCoinsCreditsAtOnce) {
    StartGame();
    Coins().AddCoins(4.5f);
    EXPECT_EQ(Balance(), 104.5f);
    EXPECT_EQ(Label(0), "104.5");
    EXPECT_EQ(Shown(), 0);
}

TEST_F(CoinsTest, ThreeCoinsLeaveApartAndEachLandingAddsOne) {
    level1.maxCoins = 3;
    level1.flight = 0.5f;
    MakeWorld();
    StartGame();
    Coins().AddCoinsAnimate(3);
    RunFor(0.09);
    EXPECT_EQ(Shown(), 0);  // 0.1 s before the first
    RunFor(0.01);
    EXPECT_EQ(Shown(), 1);
    RunFor(0.075);
    EXPECT_EQ(Shown(), 2);
    RunFor(0.075);
    EXPECT_EQ(Shown(), 3);
    EXPECT_EQ(Balance(), 100);
    RunFor(0.44);  // the first lands at 0.1 + 0.075 + 0.5
    EXPECT_EQ(Balance(), 101);
    EXPECT_EQ(Label(0), "101");
    RunFor(0.08);
    EXPECT_EQ(Balance(), 102);
    RunFor(0.08);
    EXPECT_EQ(Balance(), 103);
    EXPECT_EQ(Shown(), 0);  // back in the queue
    RunFor(1);
    EXPECT_EQ(Balance(), 103);
}

TEST_F(CoinsTest, CoinCountsAgainstThePool) {
    struct Case {
        float count;
        int maxCoins;
        float flight;
        float credited;
    };
    const Case cases[] = {
        {0, 3, 0.2f, 0},     // waits, shows and credits nothing
        {2.5f, 3, 0.2f, 3},  // a fraction rounds up
        {5, 2, 2.0f, 2},     // flights outlast the launch: three coins find no idle coin
        {5, 2, 0.05f, 5},    // short flights come back in time for the later coins
        // Counts past the int range: the pool's coins fly, the rest end the routine at once.
        {2e9f, 2, 2.0f, 2},
        {3e9f, 2, 2.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        level1.maxCoins = c.maxCoins;
        level1.flight = c.flight;
        MakeWorld();
        StartGame();
        Coins().AddCoinsAnimate(c.count);
        RunFor(4);
        EXPECT_EQ(Balance(), 100 + c.credited);
        EXPECT_EQ(Shown(), 0);
    }
}

TEST_F(CoinsTest, CoinsFlyFromNearTheStartToTheTarget) {
    level1.maxCoins = 1;
    level1.flight = 0.5f;
    MakeWorld();
    StartGame();
    Coins().AddCoinsAnimate(1);
    RunFor(0.19);
    engine::Transform* coin = nullptr;
    for (engine::Transform* t : CoinParent().children())
        if (t->gameObject().name() == "Coin" && t->gameObject().activeSelf()) coin = t;
    ASSERT_NE(coin, nullptr);
    const glm::vec3 start = Coins().startPoint->transform().position();
    EXPECT_LE(std::abs(coin->position().x - start.x), 1.0f + 0.2f);  // spread 1, a frame's travel
    EXPECT_EQ(coin->position().z, start.z);
    RunFor(0.5);
    EXPECT_EQ(Balance(), 101);
    const glm::vec3 target = Coins().target->transform().position();
    EXPECT_NEAR(coin->position().x, target.x, 1e-4);
    EXPECT_NEAR(coin->position().y, target.y, 1e-4);
}

TEST_F(CoinsTest, ACounterWithoutASlotIsLoggedAndNotStored) {
    ExpectErrors expected("coin counter for resource 7 has no slot");
    level1.coinResourceId = 7;  // the level has five slots
    MakeWorld();
    StartGame();
    EXPECT_TRUE(world->log().contains(engine::LogLevel::Error, "resource 7 has no slot"));
    for (const auto& slot : Level().coinsManagers) EXPECT_FALSE(slot);
}

TEST_F(CoinsTest, TheLevelRewardGoesToTheTaggedCountersResource) {
    level1.coinResourceId = 1;
    MakeWorld();
    StartGame();
    Level().GotoNextScene();
    world->frame(kDt);
    EXPECT_EQ(Game().GetResource(1), 53);
    EXPECT_EQ(Game().GetResource(0), 100);
    EXPECT_EQ(Label(1), "53");
}

}  // namespace
