// Level01 played to a win through the real executable, as a player plays it: taps on the buy
// button, drags to merge and to arm the soldier, a tap on START, taps on the field to make the
// guns fire faster, and nothing else that acts on the game (the driver only reads the scene).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_support/driver_game.h"
#include "test_support/temp_dir.h"

using nlohmann::json;

namespace {

const std::string kBuy = "HUD/Shop/BuyButton0";
const std::string kSoldierBuy = "HUD/SoldierButton";
const std::string kStart = "HUD/StartMenu/StartButton";
constexpr int kBoardCells = 12;

std::string boardCell(int i) {
    return "BoardCanvas/Board/Cell[" + std::to_string(i) + "]";
}
std::string soldier(int i) {
    return "BoardCanvas/Soldiers/Soldier" + std::to_string(i);
}

class Player : public DriverGame {
  public:
    using DriverGame::DriverGame;

    void drag(const std::string& from, const std::string& to) {
        send({{"cmd", "drag"}, {"from", at(from)}, {"to", at(to)}, {"frames", 12}});
        frames(20);
    }
    bool pressable(const std::string& button) {
        return get(button, "Button", "interactable") == true;
    }
    bool owned(int i) { return send({{"cmd", "tree"}, {"path", soldier(i)}})["tree"]["active"]; }
    int soldierPower(int i) { return get(soldier(i), "Soldier", "power").get<int>(); }
    double time() { return send({{"cmd", "frames"}, {"n", 0}})["time"].get<double>(); }

    // The power of the token on each board cell, 0 for an empty one.
    std::vector<int> board() {
        std::vector<int> out;
        for (int i = 0; i < kBoardCells; ++i) {
            const json e = get(boardCell(i), "GridCell", "cellElement");
            out.push_back(
                e.is_null()
                    ? 0
                    : get(e.get<std::string>(), "CellElementController", "power").get<int>());
        }
        return out;
    }
    void buyWhileAffordable() {
        for (std::vector<int> b = board(); pressable(kBuy) && std::count(b.begin(), b.end(), 0) > 0;
             b = board()) {
            tap(kBuy);
            frames(20);
        }
    }
    // Drags equal tokens together until no two are alike.
    void mergeAll() {
        for (bool merged = true; merged;) {
            merged = false;
            const std::vector<int> b = board();
            for (int i = 0; i < kBoardCells && !merged; ++i)
                for (int j = i + 1; j < kBoardCells && !merged; ++j)
                    if (b[i] > 0 && b[i] == b[j]) {
                        drag(boardCell(j), boardCell(i));
                        merged = true;
                    }
        }
    }
    // Each owned, unarmed soldier gets the strongest token on the board.
    void armSoldiers() {
        for (int s = 0; s < 3; ++s) {
            if (!owned(s) || soldierPower(s) > 0) continue;
            const std::vector<int> b = board();
            const auto best = std::max_element(b.begin(), b.end());
            if (*best == 0) return;
            drag(boardCell(static_cast<int>(best - b.begin())), soldier(s) + "/Cell");
            EXPECT_EQ(soldierPower(s), *best) << "soldier " << s;
        }
    }
};

}  // namespace

TEST(Level01Play, FromAnEmptyBoardToAWinWithTapsAndDragsOnly) {
    TempDir data;
    Player player(data);
    player.frames(90);  // the level fades in
    ASSERT_EQ(player.board(), std::vector<int>(kBoardCells, 0));
    EXPECT_EQ(player.soldierPower(0), 0);

    player.buyWhileAffordable();
    player.mergeAll();
    player.armSoldiers();
    ASSERT_GE(player.soldierPower(0), 2) << "the first coins merge into a gun";
    EXPECT_FALSE(player.get(soldier(0), "Soldier", "_weapon").is_null()) << "a gun in his hand";

    player.tap(kStart);
    const json field = player.at("Battlefield/Lane");  // taps there hit no token and no button
    bool won = false, boosted = false;
    while (!won && player.time() < 300) {
        for (int i = 0; i < 10; ++i) {
            player.send({{"cmd", "tap"}, {"x", field[0]}, {"y", field[1]}});
            player.frames(6);
        }
        boosted |= player.get("HUD/TapBoost", "WeaponSpeedUp", "_tapCount").get<int>() > 0;
        ASSERT_FALSE(player.shown("GameOverMenu")) << "lost at " << player.time() << " s";
        if (player.pressable(kSoldierBuy)) player.tap(kSoldierBuy);
        player.buyWhileAffordable();
        player.mergeAll();
        player.armSoldiers();
        won = player.shown("WinPanel");
    }
    EXPECT_TRUE(won) << "no win after " << player.time() << " s";
    EXPECT_TRUE(boosted) << "the taps built up the boost";
    player.quit();
}
