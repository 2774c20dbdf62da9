// The lane workload written straight on the physics library: the floor the engine is held to.
#pragma once

#include "lane_result.h"

LaneResult runDirectLane(const LaneSettings& s);
