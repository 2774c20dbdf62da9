// The gift button in the real executable: a box at once on a first run, the countdown on the
// button, a box that opens under the finger before it lifts, and the grid file keeping the box
// until the next save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/driver_game.h"
#include "test_support/temp_dir.h"

using nlohmann::json;

namespace {

const std::string kGift = "HUD/Shop/GiftButton";

using Game = DriverGame;

}  // namespace

TEST(GiftLevel, TheFirstGiftComesAtOnceAndItsBoxOpensUnderTheFinger) {
    TempDir data;
    Game game(data);
    game.frames(90);
    EXPECT_EQ(game.get(kGift + "/Label", "Text", "text"), "GIFT");

    game.send({{"cmd", "click"}, {"path", kGift}});
    game.frames(2);
    const json settings = game.send({{"cmd", "settings"}})["settings"];
    EXPECT_EQ(settings["giftCooldown"]["value"], 90);  // the level's 60 s, plus 30
    // The real game counts down on the machine's clock, in whole seconds: a second may tick
    // between the click and the reading.
    const std::string countdown = game.get(kGift + "/Label", "Text", "text").get<std::string>();
    EXPECT_TRUE(countdown == "1:30" || countdown == "1:29") << countdown;
    EXPECT_EQ(game.get(kGift, "Button", "interactable"), false);

    std::vector<std::string> tokens = game.tokens();
    ASSERT_EQ(tokens.size(), 1u);
    ASSERT_EQ(game.get(tokens[0], "CellElementController", "power"), 0);
    const int inside = game.get(tokens[0], "GiftBox", "power").get<int>();
    EXPECT_TRUE(inside == 1 || inside == 2) << inside;
    const std::vector<std::pair<int, int>> saved = game.savedGrid();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].second, 0);
    const json cell = game.get(tokens[0], "CellElementController", "_gridCell");

    const json at = game.send({{"cmd", "screen"}, {"path", tokens[0]}});
    game.send({{"cmd", "touch"}, {"id", 1}, {"phase", "began"}, {"x", at["x"]}, {"y", at["y"]}});
    game.frames(2);
    tokens = game.tokens();  // the finger is still down
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(game.get(tokens[0], "CellElementController", "power"), inside);
    game.send({{"cmd", "touch"}, {"id", 1}, {"phase", "ended"}, {"x", at["x"]}, {"y", at["y"]}});
    game.frames(20);
    tokens = game.tokens();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(game.get(tokens[0], "CellElementController", "power"), inside);
    EXPECT_EQ(game.get(tokens[0], "CellElementController", "_gridCell"), cell);
    EXPECT_EQ(game.savedGrid(), saved);  // not saved by the opening
    game.quit();
}
