// The measured frames of a loop on a whole World.
#include "world_frames.h"

#include <chrono>
#include <cstdint>
#include <vector>

#include "alloc_counter.h"
#include "engine/world.h"

void measureWorldFrames(engine::World& world, float dt, int frames, LaneResult& r) {
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames > 0 ? frames : 0));
    const std::uint64_t new0 = alloc_counter::newCalls();
    const std::uint64_t bullet0 = alloc_counter::bulletCalls();
    std::uint64_t steadyCalls = 0;
    for (int i = 0; i < frames; ++i) {
        const std::size_t objects = world.objects().size();
        const void* newest = objects ? world.objects().back().get() : nullptr;
        const std::uint64_t starts = world.startsRun();
        const std::uint64_t calls = alloc_counter::newCalls();
        const auto t0 = std::chrono::steady_clock::now();
        world.frame(dt);
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        // Steady: a frame that made no object (new ones go to the end of the world's list) and
        // started no component (the first Start of a new object ends its making).
        const std::size_t now = world.objects().size();
        if (now == objects && (now ? world.objects().back().get() : nullptr) == newest &&
            world.startsRun() == starts) {
            ++r.steadyFrames;
            steadyCalls += alloc_counter::newCalls() - calls;
        }
    }
    const double divisor = frames > 0 ? frames : 1;
    r.allocsPerFrame = static_cast<double>(alloc_counter::newCalls() - new0) / divisor;
    r.bulletAllocsPerFrame = static_cast<double>(alloc_counter::bulletCalls() - bullet0) / divisor;
    if (r.steadyFrames > 0)
        r.steadyAllocsPerFrame = static_cast<double>(steadyCalls) / r.steadyFrames;
    summarise(r, std::move(ms));
    r.peakRssMb = peakRssMb();
}
