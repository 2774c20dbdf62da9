// The first-play walk-through as a new player meets it in the real executable, from a fresh data
// folder: each step's stored value, the pulsing buy button, the hand, START appearing once a
// soldier is armed, the second buy after a kill, and the merge hint; then a restart resumes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "test_support/driver_game.h"
#include "test_support/temp_dir.h"

using nlohmann::json;

namespace {

const std::string kBuy = "HUD/Shop/BuyButton0";
const std::string kStart = "HUD/StartMenu/StartButton";
const std::string kTutorial = "BoardCanvas/Tutorial";

class Game : public DriverGame {
  public:
    using DriverGame::DriverGame;

    // "TutoState" in the stored settings; none while the key is missing.
    std::optional<int> tutoState() {
        const json s = send({{"cmd", "settings"}})["settings"];
        if (!s.contains("TutoState")) return std::nullopt;
        return s["TutoState"]["value"].get<int>();
    }
    // The first object carrying `component`, by its path, in scene order.
    std::string firstWith(const std::string& component) {
        const json roots = send({{"cmd", "tree"}})["tree"];
        std::string found;
        std::function<void(const json&, const std::string&)> walk = [&](const json& node,
                                                                        const std::string& path) {
            if (!found.empty()) return;
            const std::string here = path.empty() ? node["name"].get<std::string>()
                                                  : path + "/" + node["name"].get<std::string>();
            for (const json& c : node["components"])
                if (c == component) {
                    found = here;
                    return;
                }
            for (const json& child : node["children"]) walk(child, here);
        };
        for (const json& root : roots.is_array() ? roots : roots["children"]) walk(root, "");
        return found;
    }
};

}  // namespace

TEST(TutorialLevel, ANewPlayerIsWalkedFromTheFirstBuyToTheMergeHintAndARestartResumes) {
    TempDir data;
    {
        Game game(data);
        game.frames(30);
        EXPECT_EQ(game.tutoState(), std::nullopt);
        EXPECT_FALSE(game.active(kStart));
        EXPECT_EQ(game.get(kBuy, "Tweener", "_sequence")["active"], true);  // it pulses
        EXPECT_EQ(game.get(kTutorial + "/Hand", "Image", "enabled"), false);

        game.send({{"cmd", "click"}, {"path", kBuy}});
        game.frames(2);
        EXPECT_EQ(game.tutoState(), 2);
        EXPECT_EQ(game.get(kBuy, "Tweener", "_sequence")["active"], false);
        game.seconds(0.6);
        EXPECT_EQ(game.get(kTutorial + "/Hand", "Image", "enabled"), true);

        game.send({{"cmd", "click"}, {"path", kBuy}});  // a second token: the hint replays
        game.frames(20);
        EXPECT_EQ(game.tutoState(), 2);
        std::vector<std::string> tokens = game.tokens();
        ASSERT_EQ(tokens.size(), 2u);

        const std::string cell = game.firstWith("SoldierCell");
        ASSERT_FALSE(cell.empty()) << "the level has no soldier cell";
        game.send(
            {{"cmd", "drag"}, {"from", game.at(tokens[0])}, {"to", game.at(cell)}, {"frames", 12}});
        game.frames(10);
        EXPECT_EQ(game.tutoState(), 3);
        ASSERT_TRUE(game.active(kStart));

        game.send({{"cmd", "click"}, {"path", kStart}});
        for (int i = 0; i < 90 && game.tutoState() == 3; ++i) game.seconds(1);
        ASSERT_EQ(game.tutoState(), 4) << "no kill brought the coins to 15";
        EXPECT_EQ(game.get(kBuy, "Tweener", "_sequence")["active"], true);

        game.send({{"cmd", "click"}, {"path", kBuy}});
        game.frames(2);
        EXPECT_EQ(game.tutoState(), 5);
        const json ballRef = game.get(kTutorial, "Tutorial", "_ball");
        const json ball2Ref = game.get(kTutorial, "Tutorial", "_ball2");
        ASSERT_TRUE(ballRef.is_string() && ball2Ref.is_string());
        const std::string ball = ballRef, ball2 = ball2Ref;
        EXPECT_NE(ball, ball2);
        EXPECT_EQ(game.get(ball, "CellElementController", "power"),
                  game.get(ball2, "CellElementController", "power"));
        game.seconds(2.7);  // rest and glide: the hand ends over the second ball
        const json hand = game.get(kTutorial, "Transform", "localPosition");
        const json target = game.get(ball2, "Transform", "localPosition");
        EXPECT_NEAR(hand["x"].get<float>(), target["x"].get<float>(), 0.5f);
        EXPECT_NEAR(hand["y"].get<float>(), target["y"].get<float>() + 20, 0.5f);
        EXPECT_NEAR(hand["z"].get<float>(), target["z"].get<float>() - 30, 0.5f);
        game.quit();
    }
    {
        Game game(data);
        game.frames(5);
        EXPECT_EQ(game.tutoState(), 5);
        EXPECT_TRUE(game.active(kStart));
        EXPECT_EQ(game.get(kTutorial, "Tutorial", "state"), "MergeGun");
        EXPECT_EQ(game.get(kBuy, "Tweener", "_sequence")["active"], false);
        game.quit();
    }
}
