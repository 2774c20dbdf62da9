// The lane stress scene: a crowded lane of walkers, a wall and three soldiers, all on the engine's
// public parts, for watching and measuring the engine under a full screen of work.
#pragma once

#include "stress/LaneStressConfig.h"

namespace engine {
class World;
}
class LaneStressDirector;

// Registers the scene "LaneStress" with these sizes.
void registerLaneStressScene(engine::World& world, const LaneStressConfig& config = {});

// The running scene's director, nullptr when the scene is not loaded.
LaneStressDirector* laneStressDirector(engine::World& world);
