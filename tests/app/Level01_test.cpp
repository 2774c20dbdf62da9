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
#include "test_support/driver_process.h"
#include "test_support/temp_dir.h"

using nlohmann::json;

namespace {

std::vector<std::uint8_t> fromBase64(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<std::uint8_t> out;
    int bits = 0, buffer = 0;
    for (char c : text) {
        const int v = value(c);
        if (v < 0) continue;  // padding
        buffer = (buffer << 6) | v;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xff));
        }
    }
    return out;
}

// The game's own assets, started from the starting scene as a fresh start plays them.
std::string assetsFor(const TempDir&) {
    return HOLDFAST_ASSETS_DIR;
}

class Level {
  public:
    Level(const TempDir& data, const std::string& assets)
        : d_({"--headless", "--driver", "--assets", assets, "--data-dir", data.path().string()}) {}

    json send(const json& c) {
        json a = d_.send(c);
        EXPECT_EQ(a["ok"], true) << c.dump() << " -> " << a.dump();
        return a;
    }
    void frames(int n) { send({{"cmd", "frames"}, {"n", n}}); }
    json get(const std::string& path, const std::string& component, const std::string& field) {
        return send(
            {{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
    }
    std::vector<std::string> tokens() {
        return send({{"cmd", "find"}, {"tag", "UIBall"}})["paths"].get<std::vector<std::string>>();
    }
    int power(const std::string& token) {
        return get(token, "CellElementController", "power").get<int>();
    }
    std::vector<float> at(const std::string& path) {
        json s = send({{"cmd", "screen"}, {"path", path}});
        return {s["x"].get<float>(), s["y"].get<float>()};
    }
    // Powers in the grid file, by cell index.
    std::vector<std::pair<int, int>> savedGrid() {
        json f = send({{"cmd", "file"}, {"name", "grid.tovik"}});
        if (f["exists"] != true) return {};
        const auto bytes = fromBase64(f["base64"].get<std::string>());
        auto read = Tovik::Common::NrbfCodec::ReadGridData(bytes);
        EXPECT_EQ(read.status, Tovik::Common::SaveReadStatus::Ok) << read.error;
        std::vector<std::pair<int, int>> out;
        if (read.record && read.record->currentGrid)
            for (const auto& e : read.record->currentGrid->Entries()) out.push_back(e);
        return out;
    }
    void quit() {
        send({{"cmd", "quit"}});
        EXPECT_EQ(d_.wait(), 0);
    }

  private:
    DriverProcess d_;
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
        // Cell 0 is the first soldier's: his cell joins the board before the board's own.
        EXPECT_EQ(level.savedGrid(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));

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
        EXPECT_EQ(level.savedGrid(), (std::vector<std::pair<int, int>>{{1, 2}}));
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
