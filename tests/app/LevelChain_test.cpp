// The twenty levels and the endless one through the real executable: each names the next, the
// bosses wait on their levels, and a win of the endless level leads back into it a little harder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "test_support/driver_game.h"
#include "test_support/temp_dir.h"

using nlohmann::json;

namespace {

class Game : public DriverGame {
  public:
    using DriverGame::DriverGame;

    // The load takes effect over later frames, so three are run here and callers can query the new
    // scene straight away.
    void load(const std::string& scene) {
        send({{"cmd", "load"}, {"scene", scene}});
        send({{"cmd", "frames"}, {"n", 3}});
    }
    // Looks up each enemy kind by name, bosses included, and hits what is there at that moment.
    // Enemies that spawn later need another call, which is why the endless test repeats it after
    // every second of play.
    void killAll() {
        for (const char* kind : {"Walker", "FastWalker", "BigWalker", "VestWalker", "Boss"}) {
            const json found = send({{"cmd", "find"}, {"name", kind}});
            for (const auto& p : found["paths"])
                process().send({{"cmd", "call"},
                                {"path", p},
                                {"component", "Enemy"},
                                {"op", "TakeDamage"},
                                {"arg", 100000000}});
        }
    }
    // Gives -1 while the key is missing, which keeps that case apart from a stored 0.
    int randomCounter() {
        const json s = send({{"cmd", "settings"}})["settings"];
        return s.contains("RandomCounter") ? s["RandomCounter"]["value"].get<int>() : -1;
    }
};

// Pads to two digits to match the scene names: 9 gives "Level09", 10 gives "Level10".
std::string levelName(int n) {
    return (n < 10 ? "Level0" : "Level") + std::to_string(n);
}

}  // namespace

TEST(LevelChain, OneToTwentyThenTheEndlessLevelOverAndOver) {
    TempDir data;
    // Must be on disk before the game starts. With the walk-through already done, START is on
    // screen without a first purchase.
    std::ofstream(data.path() / "settings.json") << R"({"TutoState": {"type": "int", "value": 6}})";
    Game game(data);
    game.send({{"cmd", "frames"}, {"n", 5}});
    for (int n = 1; n <= 20; ++n) {
        const std::string name = levelName(n);
        game.load(name);
        ASSERT_EQ(game.send({{"cmd", "scene"}})["scenes"], json::array({name}));
        EXPECT_EQ(game.get("LevelManager", "LevelManager", "currentLevel"), name);
        EXPECT_EQ(game.get("LevelManager", "LevelManager", "nextLevel"),
                  n < 20 ? levelName(n + 1) : "Endless");
        // Levels 5, 10, 15 and 20 must have a boss set on the spawner, and the others must have
        // none.
        const bool bossLevel = n % 5 == 0;
        EXPECT_EQ(game.get("EnemySpawner", "EnemySpawner", "boss").is_null(), !bossLevel) << name;
        EXPECT_EQ(n == 1, game.send({{"cmd", "find"}, {"name", "Tutorial"}})["paths"].size() == 1)
            << name;
    }

    game.load("Endless");
    game.send({{"cmd", "seconds"}, {"s", 1.0}});
    int counter = -1;
    // The second round shows that the level reached through the win panel can itself be started
    // and won.
    for (int win = 0; win < 2; ++win) {
        game.send({{"cmd", "click"}, {"path", "HUD/StartMenu/StartButton"}});
        // Read before any kill, so each round compares with its own starting value.
        counter = game.randomCounter();
        for (int i = 0; i < 80 && !game.active("HUD/WinPanel"); ++i) {
            game.send({{"cmd", "seconds"}, {"s", 1.0}});
            game.killAll();
        }
        ASSERT_TRUE(game.active("HUD/WinPanel")) << "win " << win;
        game.send({{"cmd", "click"}, {"path", "HUD/WinPanel/NextLevelButton"}});
        // The scene is called Endless both before and after the click, so the counter below is
        // what shows that the win was recorded.
        game.send({{"cmd", "seconds"}, {"s", 3.0}});
        ASSERT_EQ(game.send({{"cmd", "scene"}})["scenes"], json::array({"Endless"}));
        EXPECT_EQ(game.randomCounter(), counter + 1) << "every win raises the counter";
    }
    game.quit();
}

TEST(LevelChain, TheBossWalksInAfterTheLastWaveWithABarThatFollowsItsHitPoints) {
    TempDir data;
    std::ofstream(data.path() / "settings.json") << R"({"TutoState": {"type": "int", "value": 6}})";
    Game game(data);
    game.send({{"cmd", "frames"}, {"n", 5}});  // the starting screen's own load goes first
    game.load("Level05");
    game.send({{"cmd", "seconds"}, {"s", 1.0}});
    game.send({{"cmd", "click"}, {"path", "HUD/StartMenu/StartButton"}});
    json bosses;
    // A default json is null and counts as empty, so the loop runs at least once. Nothing is
    // killed while waiting, and it gives up after 60 seconds.
    for (int i = 0; i < 60 && bosses.empty(); ++i) {
        game.send({{"cmd", "seconds"}, {"s", 1.0}});
        bosses = game.send({{"cmd", "find"}, {"name", "Boss"}})["paths"];
    }
    ASSERT_EQ(bosses.size(), 1u);
    const std::string boss = bosses[0];
    const int health = game.get(boss, "Enemy", "health");
    EXPECT_GT(health, 0);
    // The full width is measured before the hit, so the check does not depend on the bar's
    // authored scale.
    const float full = game.get(boss + "/HealthBar/Fill", "Transform", "localScale")["x"];
    game.send({{"cmd", "call"},
               {"path", boss},
               {"component", "Enemy"},
               {"op", "TakeDamage"},
               {"arg", health / 2}});
    game.send({{"cmd", "frames"}, {"n", 2}});
    const float half = game.get(boss + "/HealthBar/Fill", "Transform", "localScale")["x"];
    // Integer division rounds the damage down: 101 hit points would take 50 and keep 51, so the
    // match is only approximate for odd values.
    EXPECT_NEAR(half, full / 2, 1e-3f);
    EXPECT_FALSE(game.active("HUD/WinPanel"));  // the boss still stands
    game.quit();
}
