// A level whose win would lead to no scene is refused by the asset check, naming the scene and
// the missing name; a level that leads to one that exists passes.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/asset_check.h"

TEST(NextLevelCheck, ANextLevelThatIsNoSceneIsRefusedByTheAssetCheck) {
    const auto report = engine::checkAssetFolder(std::filesystem::path(HOLDFAST_FIXTURES_DIR) /
                                                 "flow" / "bad_next");
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("scenes/LeadsNowhere.json"), std::string::npos)
        << report.problems[0];
    EXPECT_NE(report.problems[0].find("LevelManager: nextLevel \"Level99\" is no scene"),
              std::string::npos)
        << report.problems[0];
}
