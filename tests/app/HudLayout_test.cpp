// The first level's HUD at the sizes players use, through the real executable drawing offscreen:
// nothing important is covered by the HUD, at start, on the win screen and on the lose screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "test_support/driver_process.h"
#include "test_support/temp_dir.h"

using nlohmann::json;

namespace {

// Asks the running game for the screen rectangles of HUD parts and scene parts and fails where two
// that must stay apart overlap. Screen starts the executable and turns object paths into Rect
// values, and expectClear compares each HUD part with each scene part. The test takes one process
// per window size through start, win and lose in that order, each state built on the one before,
// so frames must pass after a change before positions are asked for.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // The comparisons are strict, so rectangles that only share an edge do not meet: one from x 0
    // with width 10 and one starting at x 10 give 10 < 10, which is false.
    bool meets(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

std::string show(const Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
           ", " + std::to_string(r.h) + "]";
}

// Owns the game process for one window size; its commands all pass through send, which checks the
// answer.
class Screen {
  public:
    Screen(const TempDir& data, const std::string& size)
        : d_({"--offscreen", "--driver", "--size", size, "--assets", HOLDFAST_ASSETS_DIR,
              "--data-dir", data.path().string()}) {
        // Lets the first frames run, so the HUD is in place before a caller asks for a rectangle.
        frames(10);
    }
    json send(const json& c) {
        json a = d_.send(c);
        // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT; the
        // message shows the refused command with its answer.
        EXPECT_EQ(a["ok"], true) << c.dump() << " -> " << a.dump();
        return a;
    }
    void frames(int n) { send({{"cmd", "frames"}, {"n", n}}); }
    Rect rect(const std::string& path) {
        const json r = send({{"cmd", "screen"}, {"path", path}})["rect"];
        EXPECT_TRUE(r.is_array()) << path;
        // The expectation above has already failed the test; this only avoids indexing a value
        // that is no array.
        if (!r.is_array()) return {};
        return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    }
    // A walker's size around the screen point where it first stands.
    Rect around(const std::string& path, float half) {
        // A square centred on the point: with half 12, a point at 100, 200 gives the corner 88,
        // 188 and sides of 24.
        const json s = send({{"cmd", "screen"}, {"path", path}});
        return {s["x"].get<float>() - half, s["y"].get<float>() - half, 2 * half, 2 * half};
    }
    void call(const std::string& path, const std::string& component, const std::string& op) {
        send({{"cmd", "call"}, {"path", path}, {"component", component}, {"op", op}});
    }
    void screenshot(const std::string& file) { send({{"cmd", "screenshot"}, {"file", file}}); }
    int quit() {
        // The quit command must be answered first; wait then gives the exit code.
        send({{"cmd", "quit"}});
        return d_.wait();
    }

  private:
    DriverProcess d_;
};

// What the player must always see: the walls, the soldiers and the board.
const std::vector<std::string> kScene = {
    "Battlefield/WoodWall",
    "Battlefield/StoneWallSpot",
    "BoardCanvas/Soldiers/Soldier0/Model/Body",
    "BoardCanvas/Soldiers/Soldier0/Model/Head",
    "BoardCanvas/Soldiers/Soldier0/Cell",
    "BoardCanvas/Soldiers/Soldier1/Model/Body",
    "BoardCanvas/Soldiers/Soldier1/Model/Head",
    "BoardCanvas/Soldiers/Soldier1/Cell",
    "BoardCanvas/Soldiers/Soldier2/Model/Body",
    "BoardCanvas/Soldiers/Soldier2/Model/Head",
    "BoardCanvas/Soldiers/Soldier2/Cell",
    "BoardCanvas/BoardBack",
};

void expectClear(Screen& s, const std::vector<std::string>& hud,
                 const std::vector<std::string>& scene) {
    // No frames are advanced between the queries, and a failed pair does not stop the loops, so
    // one run lists every overlap.
    for (const std::string& h : hud) {
        const Rect a = s.rect(h);
        for (const std::string& o : scene) {
            const Rect b = s.rect(o);
            EXPECT_FALSE(a.meets(b)) << h << " " << show(a) << " covers " << o << " " << show(b);
        }
    }
}

}  // namespace

TEST(HudLayout, NothingImportantIsCoveredAtStartOnWinningAndOnLosing) {
    // Set before the first Screen, because a child process inherits the environment it is started
    // with.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The first two sizes are both 9:16 at different scales; 600x800 is 3:4, wider for its height.
    for (const char* size : {"540x960", "720x1280", "600x800"}) {
        SCOPED_TRACE(size);
        // A new directory for each size, so the win of one pass is not loaded by the next.
        TempDir data;
        Screen s(data, size);
        const std::vector<std::string> bottom = {"HUD/StartMenu/StartButton", "HUD/Shop/BuyButton0",
                                                 "HUD/Shop/WallButton",       "HUD/Shop/GiftButton",
                                                 "HUD/SoldierButton",         "HUD/TapBoost"};
        expectClear(s, bottom, kScene);
        // Both buttons are in the list above, but that list is compared only with the scene and
        // never with itself.
        expectClear(s, {"HUD/StartMenu/StartButton"}, {"HUD/Shop/BuyButton0"});
        // The level label and the coins stay off the walkers' road from where they appear.
        std::vector<std::string> walkers;
        for (int i = 0; i < 4; ++i)
            walkers.push_back("EnemySpawner/SpawnPoints/Point" + std::to_string(i));
        for (const char* h : {"HUD/LevelLabel", "HUD/CoinPanel"}) {
            const Rect a = s.rect(h);
            for (const std::string& w : walkers)
                EXPECT_FALSE(a.meets(s.around(w, 12))) << h << " covers the walker at " << w;
        }
        expectClear(s, {"HUD/LevelLabel", "HUD/CoinPanel", "HUD/Vibration"}, kScene);
        s.screenshot("start.png");

        // Calls the win directly, so no wave has to be played; the 30 frames give the panel time
        // to come up.
        s.call("FinishLevel", "FinishLevel", "LevelEnd");
        s.frames(30);
        s.screenshot("win.png");
        expectClear(s, {"HUD/WinPanel", "HUD/WinPanel/Title", "HUD/WinPanel/NextLevelButton"},
                    kScene);
        // Called in the same run without a reload, so the lose screen is checked on top of a level
        // already won.
        s.call("HUD", "UIManager", "GameOver");
        s.frames(2);
        s.screenshot("lose.png");
        expectClear(
            s, {"HUD/GameOverMenu", "HUD/GameOverMenu/Title", "HUD/GameOverMenu/RestartButton"},
            kScene);
        EXPECT_EQ(s.quit(), 0);
        for (const char* shot : {"start.png", "win.png", "lose.png"})
            EXPECT_TRUE(std::filesystem::exists(data.path() / shot)) << shot;
    }
}
