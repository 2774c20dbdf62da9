// The lane workload on the engine: one whole World::frame per measured frame.
#include "engine_lane.h"

#include <cstdio>

#include "engine/time.h"
#include "engine/world.h"
#include "stress/LaneStressDirector.h"
#include "stress/LaneStressScene.h"
#include "world_frames.h"

LaneResult runEngineLane(const LaneSettings& s) {
    engine::WorldOptions options;
    options.echoLog = false;
    options.seed = s.seed;
    engine::World world(options);
    LaneStressConfig config;
    config.walkers = s.walkers;
    config.projectiles = s.projectileCap();
    // The workload is the simulation; meshes only add objects, but the watched scene must keep
    // its frames as free of allocation as the measured one.
    config.visuals = s.visuals;
    registerLaneStressScene(world, config);
    LaneResult r;
    r.loop = "engine";
    r.walkers = s.walkers;
    r.projectiles = config.projectileCap();
    if (!world.loadSceneNow("LaneStress")) {
        std::fprintf(stderr, "lane_stress: the LaneStress scene did not load\n");
        return r;
    }
    // One physics step per frame, as the workload asks.
    const float dt = engine::Time::kFixedDelta;
    for (int i = 0; i < s.warmup; ++i) world.frame(dt);
    const LaneStressDirector* director = laneStressDirector(world);
    const std::int64_t kills0 = director ? director->Kills() : 0;
    const std::int64_t shots0 = director ? director->Shots() : 0;

    measureWorldFrames(world, dt, s.frames, r);
    director = laneStressDirector(world);
    if (director) {
        r.kills = director->Kills() - kills0;
        r.shots = director->Shots() - shots0;
    }
    return r;
}
