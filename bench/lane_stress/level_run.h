// A level of the game's own assets as the workload: the starting scene, the level started as the
// player's start button would, then steady frames at 60 a second.
#pragma once

#include <string>

#include "lane_result.h"

struct LevelSettings {
    std::string assets;  // the assets folder; empty: the source tree's
    std::string startOp = "StartLevel";
    int warmup = 600;  // frames after the level starts, before measuring
    int frames = 600;
    std::uint64_t seed = 1;
};

LaneResult runLevel(const LevelSettings& s);
