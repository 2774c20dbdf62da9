// Walls: each stops exactly its hit points' worth of walkers, the last standing wall's fall loses
// the level (after the finish, when the last walker brings it down), and the stone wall's shop.
#include <gtest/gtest.h>

#include "defence/defence_fixture.h"

namespace {

class WallTest : public DefenceTest {
  protected:
    void SetUp() override {
        defence.woodHealth = 3;
        defence.enemyMoveTime = 0.5f;
        defence.cooldown = 1;
        MakeDefence();
    }
    Wall* WallNamed(const char* name) {
        for (Wall* w : world->findObjectsOfType<Wall>())
            if (w->gameObject().name() == name) return w;
        return nullptr;
    }
    WallManager& Shop() { return *world->findObjectOfType<WallManager>(); }
    engine::Button& Button() {
        return *world->findWithTag("WallButton")->getComponent<engine::Button>();
    }
    std::string ButtonLabel() {
        return world->findWithTag("WallButton")->getComponentInChildren<engine::Text>(true)->text;
    }
    // Switches the waves on and lets the first one walk into the walls.
    void Walk() {
        Spawner().StartWave(true);
        RunFor(6);
    }
};

TEST_F(WallTest, AWallStopsExactlyItsHitPointsOfWalkersAndTheLastOneBringsItDown) {
    defence.standardPoints = {{0, 0, 20}};
    defence.waveCount = 5;
    MakeDefence();
    DefenceRecord record(*world);
    engine::Handle<Wall> wood = WallNamed("WoodWall");
    int hits = 0, falls = 0;
    wood->enterEvent.add(*wood, [&] { ++hits; });
    wood->fallEvent.add(*wood, [&] { ++falls; });
    // Walker i comes at 1.25 + i s with a first stretch of 0.5 + i s, and meets the wall 0.75 s
    // after the line: at 2.5, 4.5, 6.5 s.
    Spawner().StartWave(true);
    RunUntil(4.6);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(wood->health, 1);
    EXPECT_EQ(Coins(), 120);  // wall kills pay like any other
    EXPECT_EQ(record.count("money"), 2);
    EXPECT_EQ(record.count("fail"), 0);
    EXPECT_EQ(falls, 0);
    RunUntil(6.6);
    EXPECT_FALSE(wood);
    EXPECT_EQ(hits, 3);
    EXPECT_EQ(falls, 1);
    EXPECT_EQ(record.count("fail"), 1);
    // The fourth and fifth walk on through where it stood.
    EXPECT_EQ(Walkers().size(), 2u);
}

TEST_F(WallTest, TheWoodWallFallingWhileTheStoneWallStandsLosesNothingTheStoneOnesDoes) {
    defence.woodHealth = 1;
    defence.stoneHealth = 2;
    defence.standardPoints = {{-0.5f, 0, 20}, {0, 0, 20}, {0.5f, 0, 20}, {1, 0, 20}};
    defence.cooldown = 5;
    PrepareDefence();
    world->settings().setInt("StoneWall", 1);
    StartGame();
    ASSERT_NE(WallNamed("StoneWall"), nullptr);  // shown at once
    EXPECT_EQ(ButtonLabel(), "MAX");
    EXPECT_FALSE(Button().interactable);
    DefenceRecord record(*world);
    // Walker i comes at 5.25 + 0.25 i s with a first stretch of 0.5 + 5 i s: the first meets the
    // wood at 6.5 s, the next two the stone at 12.25 and 17.5 s.
    Spawner().StartWave(true);
    RunUntil(7);
    EXPECT_EQ(WallNamed("WoodWall"), nullptr);
    EXPECT_EQ(record.count("fail"), 0);
    RunUntil(13);
    ASSERT_NE(WallNamed("StoneWall"), nullptr);
    EXPECT_EQ(WallNamed("StoneWall")->health, 1);
    RunUntil(18);
    EXPECT_EQ(WallNamed("StoneWall"), nullptr);
    EXPECT_EQ(record.count("fail"), 1);
    EXPECT_EQ(Walkers().size(), 1u);  // the fourth walks on
}

TEST_F(WallTest, WithoutTheStoneWallTheWoodWallsFallLosesTheLevel) {
    defence.woodHealth = 1;
    defence.standardPoints = {{0, 0, 20}};
    MakeDefence();
    DefenceRecord record(*world);
    Walk();
    EXPECT_EQ(WallNamed("WoodWall"), nullptr);
    // The last walker knocked the last wall down: the win is announced first, in the same contact.
    EXPECT_EQ(record.order, (std::vector<std::string>{"finish", "money", "fail"}));
}

TEST_F(WallTest, AWallAlreadyAtZeroCountsOnAndNeverFalls) {
    defence.standardPoints = {{-0.5f, 0, 20}, {0.5f, 0, 20}};
    MakeDefence();
    WallNamed("WoodWall")->health = 0;
    DefenceRecord record(*world);
    Walk();
    ASSERT_NE(WallNamed("WoodWall"), nullptr);
    EXPECT_EQ(WallNamed("WoodWall")->health, -2);
    EXPECT_EQ(record.count("fail"), 0);
}

TEST_F(WallTest, SomethingElseOnTheWalkersLayerPassesThroughUntouched) {
    engine::GameObject& crate = world->createObject("Crate");
    crate.setLayer(kEnemyLayer);
    crate.transform().setPosition({0, 0.5f, 12});
    crate.addComponent<engine::BoxCollider>();
    crate.addComponent<engine::Rigidbody>().setKinematic(true);
    int hits = 0;
    WallNamed("WoodWall")->enterEvent.add(crate, [&] { ++hits; });
    RunFor(0.1);
    crate.transform().setPosition({0, 0.5f, 6});
    RunFor(0.1);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(WallNamed("WoodWall")->health, 3);
}

TEST_F(WallTest, TheStoneWallsButtonShowsThePriceAndBuysOnceForGood) {
    struct Case {
        float coins;
        bool pressable;
    };
    for (const Case& c : {Case{100, false}, Case{249.5f, false}, Case{250, true}}) {
        SCOPED_TRACE(c.coins);
        defence.stoneHealth = 3;
        PrepareDefence();
        world->settings().deleteKey("StoneWall");
        StartGame();
        Level().SetResource(0, c.coins);
        Shop().UpdateButton();
        EXPECT_EQ(ButtonLabel(), "$250");
        EXPECT_EQ(Button().interactable, c.pressable);
        Shop().BuyWall();  // the purchase checks the balance itself
        EXPECT_EQ(Coins(), c.pressable ? 0 : c.coins);
        EXPECT_EQ(WallNamed("StoneWall") != nullptr, c.pressable);
        EXPECT_EQ(world->settings().hasKey("StoneWall"), c.pressable);
        if (!c.pressable) continue;
        EXPECT_EQ(ButtonLabel(), "MAX");
        EXPECT_FALSE(Button().interactable);
        EXPECT_EQ(WallNamed("WoodWall")->otherWall.get(), WallNamed("StoneWall"));
    }
}

TEST_F(WallTest, TheButtonIsRefreshedAfterEveryKill) {
    defence.stoneHealth = 3;
    defence.health[0] = 200;
    defence.standardPoints = {{0, 0, 20}};
    defence.enemyMoveTime = 30;
    MakeDefence();
    EXPECT_FALSE(Button().interactable);
    SpawnWave();
    Walkers()[0]->TakeDamage(1000);
    EXPECT_TRUE(Button().interactable);
}

}  // namespace
