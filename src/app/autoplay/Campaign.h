// One autoplay run: a fresh world over its own data folder, started as a player starts the
// game, played by the bot level after level as the game leads it on, so each level begins with
// the coins and prices the levels before it left.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay/InputLog.h"
#include "app/autoplay/LevelResult.h"
#include "app/autoplay/RunClock.h"

namespace autoplay {

struct CampaignPlan {
    std::filesystem::path assets;
    std::filesystem::path dataFolder;  // the run's own, fresh
    std::uint64_t seed = 1;            // the world's and the bot's
    Skill skill = Skill::Good;
    std::set<int> report;     // levels whose first attempt becomes a row
    int lastLevel = 1;        // the run ends once a level past this loads
    double levelLimit = 600;  // seconds of game time before a level counts as lost
    double dt = 1.0 / 60.0;
    ClockStart clock;  // where the run's local clock starts
};

struct CampaignResult {
    std::vector<LevelResult> rows;
    std::int64_t frames = 0;  // frames the whole run took, for a replay's end
    std::string stopped;      // why the run ended before lastLevel, if it did
};

// Plays the plan; input goes to `record` when given.
CampaignResult playCampaign(const CampaignPlan& plan, InputLog* record);

// The level number of a scene named LevelNN, else 0.
int levelNumber(const std::string& scene);

}  // namespace autoplay
