// The game's level run headless with its platform clients left out, frame by frame.
#include "level_run.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include "alloc_counter.h"
#include "engine/driver/driver.h"
#include "engine/scene/asset_store.h"
#include "engine/world.h"

LaneResult runLevel(const LevelSettings& s) {
    LaneResult r;
    r.loop = "level";
    const auto data = std::filesystem::temp_directory_path() /
                      ("holdfast-lane-level-" + std::to_string(::getpid()));
    engine::WorldOptions options;
    options.echoLog = false;
    options.seed = s.seed;
    options.dataFolder = data;
    {
        engine::World world(options);
        auto& store = world.service<engine::AssetStore>();
        store.open(s.assets.empty() ? std::filesystem::path(HOLDFAST_ASSETS_DIR)
                                    : std::filesystem::path(s.assets));
        if (!world.loadSceneNow(store.hasScene("Start") ? "Start" : "Level01")) {
            std::fprintf(stderr, "lane_stress: the starting scene did not load\n");
            return r;
        }
        const float dt = 1.f / 60;
        engine::Driver driver(world, dt);
        driver.handleLine(R"({"cmd":"frames","n":60})");
        const std::string started = driver.handleLine(
            R"({"cmd":"call","path":"LevelManager","component":"LevelManager","op":")" + s.startOp +
            R"("})");
        if (started.find("\"ok\":true") == std::string::npos)
            std::fprintf(stderr, "lane_stress: the level did not start: %s\n", started.c_str());
        for (int i = 0; i < s.warmup; ++i) world.frame(dt);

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
        r.bulletAllocsPerFrame =
            static_cast<double>(alloc_counter::bulletCalls() - bullet0) / frames;
        if (r.steadyFrames > 0)
            r.steadyAllocsPerFrame = static_cast<double>(steadyCalls) / r.steadyFrames;
        summarise(r, std::move(ms));
        r.peakRssMb = peakRssMb();
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return r;
}
