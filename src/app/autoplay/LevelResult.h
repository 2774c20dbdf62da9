// What one played level adds to the report: a row of runs.csv.
#pragma once

#include <cstdint>
#include <string>

namespace autoplay {

enum class Skill { Casual, Good };

const char* skillName(Skill skill);

struct LevelResult {
    int level = 0;
    std::uint64_t seed = 0;
    Skill skill = Skill::Good;
    bool won = false;
    double seconds = 0;  // game time from the level's load to its outcome
    std::int64_t frames = 0;
    double coinsStart = 0;
    double coinsEnd = 0;
    double coinsSpent = 0;  // what the purchases took: earned = end - start + spent
    int kills = 0;
    int wallsLost = 0;
    int taps = 0;  // every tap and drag the bot made
    int tokensBought = 0;
    int highestPower = 0;
};

}  // namespace autoplay
