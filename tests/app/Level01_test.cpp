// The first level as a player meets it, through the real executable: the HUD, two purchases, a
// merge by dragging one token onto the other, the grid file it leaves, and the board coming back
// in a second run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "flow/NrbfCodec.h"
#include "test_support/driver_game.h"
#include "test_support/temp_dir.h"

using nlohmann::json;

namespace {

// The game's own assets, started from the starting scene as a fresh start plays them.
std::string assetsFor(const TempDir&) {
    return HOLDFAST_ASSETS_DIR;
}

class Level : public DriverGame {
  public:
    Level(const TempDir& data, const std::string& assets) : DriverGame(data, {}, "", assets) {}

    // Here the grid file must also read cleanly.
    std::vector<std::pair<int, int>> savedGrid() { return DriverGame::savedGrid(true); }

    int power(const std::string& token) {
        return get(token, "CellElementController", "power").get<int>();
    }
};

const std::string kBuy = "HUD/Shop/BuyButton0";
const std::string kCoins = "HUD/CoinPanel/CoinLabel";

}  // namespace

TEST(Level01, BuyTwiceMergeAndFindTheBoardSaved) {
    TempDir data, scratch;
    const std::string assets = assetsFor(scratch);
    std::string coinsAtStart;
    nlohmann::json coinsAfterBuying, pricesAfterBuying;
    {
        Level level(data, assets);
        level.frames(3);
        ASSERT_EQ(level.send({{"cmd", "scene"}})["scenes"], json::array({"Level01"}));
        EXPECT_EQ(level.get("HUD/LevelLabel", "Text", "text"), "Level 1");
        coinsAtStart = level.get(kCoins, "Text", "text").get<std::string>();
        const float coins = std::stof(coinsAtStart);
        const float price0 = level.get("Shop", "EconomyManager", "prices")[0].get<float>();
        EXPECT_EQ(level.get(kBuy + "/Label", "Text", "text"), "$" + FormatAmount(price0));

        level.send({{"cmd", "click"}, {"path", kBuy}});
        level.frames(2);
        const float price1 = level.get("Shop", "EconomyManager", "prices")[0].get<float>();
        level.send({{"cmd", "click"}, {"path", kBuy}});
        level.frames(2);
        EXPECT_EQ(level.get(kCoins, "Text", "text"), FormatAmount(coins - price0 - price1));
        EXPECT_EQ(level.get("SFX/Pop", "AudioSource", "playCount"), 2);

        std::vector<std::string> tokens = level.tokens();
        ASSERT_EQ(tokens.size(), 2u);
        EXPECT_EQ(level.power(tokens[0]), 1);
        EXPECT_EQ(level.power(tokens[1]), 1);
        // Keyed as the board's own cells 0 and 1, though the first soldier's cell joined first.
        EXPECT_EQ(level.savedGrid(), (std::vector<std::pair<int, int>>{{10000, 1}, {10001, 1}}));

        // Drag the second token onto the first.
        const auto from = level.at(tokens[1]);
        const auto to = level.at(tokens[0]);
        level.send({{"cmd", "drag"}, {"from", from}, {"to", to}, {"frames", 12}});
        level.frames(10);
        tokens = level.tokens();
        ASSERT_EQ(tokens.size(), 1u);
        EXPECT_EQ(level.power(tokens[0]), 2);
        EXPECT_EQ(level.get(tokens[0] + "/Label", "Text", "text"), "2");
        EXPECT_EQ(level.get("SFX/Merge", "AudioSource", "playCount"), 1);
        EXPECT_EQ(level.savedGrid(), (std::vector<std::pair<int, int>>{{10000, 2}}));
        coinsAfterBuying = level.get(kCoins, "Text", "text");
        pricesAfterBuying = level.get("Shop", "EconomyManager", "prices");
        level.quit();
    }
    {
        // A second run restores the board from the grid file, and the purse and prices as the
        // purchases left them: buying and quitting hands no coins back.
        Level level(data, assets);
        level.frames(6);
        const std::vector<std::string> tokens = level.tokens();
        ASSERT_EQ(tokens.size(), 1u);
        EXPECT_EQ(level.power(tokens[0]), 2);
        EXPECT_NE(level.get(kCoins, "Text", "text"), coinsAtStart);
        EXPECT_EQ(level.get(kCoins, "Text", "text"), coinsAfterBuying);
        EXPECT_EQ(level.get("Shop", "EconomyManager", "prices"), pricesAfterBuying);
        level.quit();
    }
}
