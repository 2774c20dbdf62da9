// The lane workload on the engine: the LaneStress scene, frame after frame at 50 frames a second.
#pragma once

#include "lane_result.h"

LaneResult runEngineLane(const LaneSettings& s);
