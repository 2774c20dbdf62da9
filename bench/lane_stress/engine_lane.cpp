// The lane workload on the engine: one whole World::frame per measured frame.
#include "engine_lane.h"

#include <chrono>
#include <cstdio>

#include "alloc_counter.h"
#include "engine/time.h"
#include "engine/world.h"
#include "stress/LaneStressDirector.h"
#include "stress/LaneStressScene.h"

LaneResult runEngineLane(const LaneSettings& s) {
    engine::WorldOptions options;
    options.echoLog = false;
    options.seed = s.seed;
    engine::World world(options);
    LaneStressConfig config;
    config.walkers = s.walkers;
    config.projectiles = s.projectileCap();
    config.visuals = false;  // the workload is the simulation; meshes would only add objects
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

    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(s.frames));
    const std::uint64_t new0 = alloc_counter::newCalls();
    const std::uint64_t bullet0 = alloc_counter::bulletCalls();
    std::uint64_t steadyCalls = 0;
    for (int i = 0; i < s.frames; ++i) {
        const std::size_t objects = world.objects().size();
        const void* newest = objects ? world.objects().back().get() : nullptr;
        const std::uint64_t calls = alloc_counter::newCalls();
        const auto t0 = std::chrono::steady_clock::now();
        world.frame(dt);
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        // New objects go to the end of the world's list: a frame that made none is steady.
        const std::size_t now = world.objects().size();
        if (now == objects && (now ? world.objects().back().get() : nullptr) == newest) {
            ++r.steadyFrames;
            steadyCalls += alloc_counter::newCalls() - calls;
        }
    }
    const double frames = s.frames > 0 ? s.frames : 1;
    r.allocsPerFrame = static_cast<double>(alloc_counter::newCalls() - new0) / frames;
    r.bulletAllocsPerFrame = static_cast<double>(alloc_counter::bulletCalls() - bullet0) / frames;
    if (r.steadyFrames > 0)
        r.steadyAllocsPerFrame = static_cast<double>(steadyCalls) / r.steadyFrames;
    director = laneStressDirector(world);
    if (director) {
        r.kills = director->Kills() - kills0;
        r.shots = director->Shots() - shots0;
    }
    summarise(r, std::move(ms));
    r.peakRssMb = peakRssMb();
    return r;
}
