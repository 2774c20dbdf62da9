// The summary's tables: one line a skill on every level, also where no run of that skill got.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay/Report.h"

namespace autoplay {
namespace {

LevelResult row(int level, Skill skill, bool won, double seconds) {
    LevelResult r;
    r.level = level;
    r.skill = skill;
    r.won = won;
    r.seconds = seconds;
    return r;
}

TEST(Summary, ASkillWhoseRunsAllGaveUpEarlierSaysNoRunGotThere) {
    const std::vector<LevelResult> rows = {
        row(1, Skill::Good, true, 60), row(1, Skill::Casual, false, 40),
        row(1, Skill::Casual, true, 70), row(2, Skill::Good, true, 80)};
    const std::string s = summaryMarkdown(rows);
    const std::size_t level2 = s.find("## Level02");
    ASSERT_NE(level2, std::string::npos) << s;
    EXPECT_NE(s.find("| casual | 2 | 50% | 40.0 | 70.0 |"), std::string::npos) << s;
    EXPECT_NE(s.find("| casual | 0 | no run got here | - | - | - |", level2), std::string::npos)
        << s;
    EXPECT_NE(s.find("| good | 1 | 100% | 80.0 |", level2), std::string::npos) << s;
}

}  // namespace
}  // namespace autoplay
