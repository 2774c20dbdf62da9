// A new player's first runs, through the real executable and the game's own assets: a start
// without a display, the pause panel, and saves that agree after quitting in mid-level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "test_support/driver_game.h"
#include "test_support/temp_dir.h"

using nlohmann::json;

namespace {

const std::string kBuy = "HUD/Shop/BuyButton0";
const std::string kCoins = "HUD/CoinPanel/CoinLabel";
const std::string kPanel = "HUD/PausePanel";

// One headless run of the game on `data`, optionally logging to `log`.
class GameRun : public DriverGame {
  public:
    GameRun(const TempDir& data, std::vector<std::string> extra = {}, const std::string& log = "")
        : DriverGame(data, std::move(extra), log) {
        frames(6);  // the starting scene hands over to the level, which restores its board
    }

    double gameTime() { return send({{"cmd", "frames"}, {"n", 0}})["time"].get<double>(); }
    void click(const std::string& path) {
        send({{"cmd", "click"}, {"path", path}});
        frames(2);
    }
    std::string coins() { return get(kCoins, "Text", "text").get<std::string>(); }
    json prices() { return get("Shop", "EconomyManager", "prices"); }
    // Ends the run as the player would, from the pause panel's Quit.
    int quitFromThePanel() {
        send({{"cmd", "back"}});
        frames(1);
        EXPECT_TRUE(shown("PausePanel"));
        process().writeLine(json{{"cmd", "click"}, {"path", kPanel + "/QuitButton"}}.dump());
        process().readLine();
        EXPECT_EQ(process().readLine(), "");  // nothing more: the game has ended
        return process().wait();
    }
    int quit() {
        send({{"cmd", "quit"}});
        return process().wait();
    }
};

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(FirstRun, AWindowWithoutADisplaySaysSoInOneLineAndFails) {
    TempDir data;
    const std::filesystem::path err = data.path() / "stderr.txt";
    for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                            // A display that cannot be opened: SDL would fall back to drawing
                            // nowhere, and the game would seem to hang.
                            "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:97"}) {
        SCOPED_TRACE(env);
        const std::string cmd = std::string(env) + " SDL_AUDIODRIVER=dummy timeout 20 '" +
                                HOLDFAST_EXE + "' --data-dir '" + data.path().string() + "' 2>'" +
                                err.string() + "'";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);  // not 124: it did not run on unseen until the timeout
        std::istringstream lines(readAll(err));
        std::vector<std::string> ours;
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("holdfast")) ours.push_back(line);
        ASSERT_EQ(ours.size(), 1u) << readAll(err);
        EXPECT_NE(ours[0].find("no display"), std::string::npos) << ours[0];
        EXPECT_NE(ours[0].find("--headless"), std::string::npos) << ours[0];
        EXPECT_NE(ours[0].find("--offscreen"), std::string::npos) << ours[0];
    }
}

TEST(FirstRun, EscapeAndFocusLossPauseTheLevelUntilResumed) {
    TempDir data;
    GameRun run(data);
    EXPECT_FALSE(run.shown("PausePanel"));
    for (const json& pause : {json{{"cmd", "back"}}, json{{"cmd", "focus"}, {"focused", false}}}) {
        SCOPED_TRACE(pause.dump());
        run.send(pause);
        run.frames(1);
        EXPECT_TRUE(run.shown("PausePanel"));
        const double frozen = run.gameTime();
        run.frames(30);
        EXPECT_EQ(run.gameTime(), frozen);
        // Coming back to the window leaves the panel up; the player resumes.
        run.send({{"cmd", "focus"}, {"focused", true}});
        run.frames(1);
        EXPECT_TRUE(run.shown("PausePanel"));
        run.click(kPanel + "/ResumeButton");
        EXPECT_FALSE(run.shown("PausePanel"));
        run.frames(30);
        EXPECT_GT(run.gameTime(), frozen);
    }
    // Escape toggles: a second press resumes.
    run.send({{"cmd", "back"}});
    run.frames(1);
    run.send({{"cmd", "back"}});
    run.frames(1);
    EXPECT_FALSE(run.shown("PausePanel"));
    EXPECT_EQ(run.get("HUD", "PauseMenu", "_paused"), false);
    // Restart level from the panel reloads the level with its clock running.
    run.send({{"cmd", "back"}});
    run.frames(1);
    run.click(kPanel + "/RestartButton");
    run.frames(70);
    EXPECT_FALSE(run.shown("PausePanel"));
    const double before = run.gameTime();
    run.frames(10);
    EXPECT_GT(run.gameTime(), before);
    EXPECT_EQ(run.quit(), 0);
}

TEST(FirstRun, QuittingInMidLevelKeepsThePurseThePricesAndTheBoardInAgreement) {
    TempDir data;
    std::string coins;
    json prices;
    {
        GameRun run(data);
        const std::string start = run.coins();
        run.click(kBuy);
        EXPECT_NE(run.coins(), start);
        // Kill money earned since the purchase: kept by the save on the way out.
        run.send({{"cmd", "call"},
                  {"path", "LevelManager"},
                  {"component", "LevelManager"},
                  {"op", "UpdateResource"},
                  {"args", {0, 25}}});
        coins = run.coins();
        prices = run.prices();
        EXPECT_EQ(run.quitFromThePanel(), 0);
    }
    {
        GameRun run(data);
        EXPECT_EQ(run.coins(), coins);  // the coins are not handed back for the token kept
        EXPECT_EQ(run.prices(), prices);
        EXPECT_EQ(run.send({{"cmd", "find"}, {"tag", "UIBall"}})["paths"].size(), 1u);
        EXPECT_EQ(run.quit(), 0);
    }
    {
        // Started straight in the level, the game state is the saved one before the shop
        // takes its prices, so a purchase here raises and saves the very same list.
        GameRun run(data, {"--scene", "Level01"});
        EXPECT_EQ(run.coins(), coins);
        EXPECT_EQ(run.prices(), prices);
        run.click(kBuy);
        prices = run.prices();
        coins = run.coins();
        EXPECT_EQ(run.quit(), 0);
    }
    {
        GameRun run(data);
        EXPECT_EQ(run.prices(), prices);
        EXPECT_EQ(run.coins(), coins);
        EXPECT_EQ(run.quit(), 0);
    }
}

TEST(FirstRun, APurchaseIsOnDiskAtOnceEvenIfTheRunIsKilled) {
    TempDir data;
    std::string coins;
    {
        GameRun run(data);
        run.send({{"cmd", "call"},
                  {"path", "LevelManager"},
                  {"component", "LevelManager"},
                  {"op", "UpdateResource"},
                  {"args", {0, 400}}});
        run.click(kBuy);
        // As the wall button's binding does (its look follows the coins only on the next kill).
        run.send({{"cmd", "call"},
                  {"path", "WallManager"},
                  {"component", "WallManager"},
                  {"op", "BuyWall"}});
        run.frames(2);
        coins = run.coins();
    }  // killed, with no quit and no save on the way out
    GameRun run(data);
    EXPECT_EQ(run.coins(), coins);
    EXPECT_EQ(run.send({{"cmd", "find"}, {"tag", "UIBall"}})["paths"].size(), 1u);
    const json settings = run.send({{"cmd", "settings"}})["settings"];
    ASSERT_TRUE(settings.contains("StoneWall")) << settings.dump();
    EXPECT_EQ(settings["StoneWall"]["value"], 1);
    EXPECT_EQ(run.quit(), 0);
}

TEST(FirstRun, TheLogIsForPlayersUnlessVerbose) {
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose);
        TempDir data;
        const std::string log = (data.path() / "stderr.txt").string();
        {
            GameRun run(
                data, verbose ? std::vector<std::string>{"--verbose"} : std::vector<std::string>{},
                log);
            run.click(kBuy);  // the board is saved, with a debug line per power written
            EXPECT_EQ(run.quit(), 0);
        }
        const std::string text = readAll(log);
        EXPECT_EQ(text.find("[debug]") != std::string::npos, verbose) << text;
        EXPECT_NE(text.find("Save file not found in"), std::string::npos) << text;
    }
}
