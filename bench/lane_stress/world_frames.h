// The measured frames of a loop that runs on a whole World, shared by the engine lane and the
// level run so both count time and allocations the same way.
#pragma once

#include "lane_result.h"

namespace engine {
class World;
}

// Runs `frames` frames of `dt` on `world`, one timed World::frame each, and fills the timing,
// allocation and peak memory figures of `r`.
void measureWorldFrames(engine::World& world, float dt, int frames, LaneResult& r);
