// The first level as a defence, through the real executable: START brings the waves, killed
// walkers pay and the cleared lane wins; walkers left alone break the wood wall and lose it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "test_support/driver_game.h"
#include "test_support/temp_dir.h"

using nlohmann::json;

namespace {

// A player past the first-play walk-through, so START is on screen from the level's start.
void ReturningPlayer(const TempDir& data) {
    std::ofstream(data.path() / "settings.json") << R"({"TutoState": {"type": "int", "value": 6}})";
}

class DefenceLevel : public DriverGame {
  public:
    using DriverGame::DriverGame;

    float coins() {
        return std::stof(get("HUD/CoinPanel/CoinLabel", "Text", "text").get<std::string>());
    }
    std::vector<std::string> walkers() {
        std::vector<std::string> out;
        for (const char* kind : {"Walker", "FastWalker", "BigWalker", "VestWalker"}) {
            const json found = send({{"cmd", "find"}, {"name", kind}});
            for (const auto& p : found["paths"]) out.push_back(p);
        }
        return out;
    }
    // The debug means of killing, until soldiers carry guns.
    void killAll() {
        for (const std::string& w : walkers())
            send({{"cmd", "call"},
                  {"path", w},
                  {"component", "Enemy"},
                  {"op", "TakeDamage"},
                  {"arg", 9999}});
    }
    void start() {
        send({{"cmd", "frames"}, {"n", 3}});
        send({{"cmd", "click"}, {"path", "HUD/StartMenu/StartButton"}});
    }
};

TEST(Level01Defence, StartBringsAWaveAndClearingTheLaneWinsWithEveryKillPaid) {
    TempDir data;
    ReturningPlayer(data);
    DefenceLevel level(data);
    level.start();
    level.seconds(5);
    EXPECT_TRUE(level.walkers().empty());  // the first wave comes at six seconds
    level.seconds(2.2);
    const std::vector<std::string> first = level.walkers();
    ASSERT_EQ(first.size(), 4u);
    float reward = 0;
    for (const std::string& w : first) reward += level.get(w, "Enemy", "health").get<float>();
    const float before = level.coins();
    level.killAll();
    level.seconds(0.5);
    EXPECT_EQ(level.coins(), before + reward);
    EXPECT_TRUE(level.active("HUD/WinPanel"));
    EXPECT_FALSE(level.active("HUD/GameOverMenu"));
    level.quit();
}

TEST(Level01Defence, WalkersLeftAloneBreakTheWoodWallAndTheLevelIsLost) {
    TempDir data;
    ReturningPlayer(data);
    DefenceLevel level(data);
    level.start();
    level.seconds(12);
    EXPECT_EQ(level.get("Battlefield/WoodWall", "Wall", "health"), 6);
    EXPECT_FALSE(level.active("HUD/GameOverMenu"));
    level.seconds(80);
    EXPECT_TRUE(level.send({{"cmd", "find"}, {"name", "WoodWall"}})["paths"].empty());
    EXPECT_TRUE(level.active("HUD/GameOverMenu"));
    EXPECT_FALSE(level.active("HUD/WinPanel"));
    level.quit();
}

}  // namespace
