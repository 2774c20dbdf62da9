// The game's level run headless with its platform clients left out, frame by frame.
#include "level_run.h"

#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include "engine/driver/driver.h"
#include "engine/scene/asset_store.h"
#include "engine/world.h"
#include "world_frames.h"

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
        // The starting screen hands over to the saved level within a second or so; ask again
        // for a while rather than count on one moment.
        std::string started;
        for (int tries = 0; tries < 30; ++tries) {
            driver.handleLine(R"({"cmd":"frames","n":60})");
            started = driver.handleLine(
                R"({"cmd":"call","path":"LevelManager","component":"LevelManager","op":")" +
                s.startOp + R"("})");
            if (started.find("\"ok\":true") != std::string::npos) break;
        }
        if (started.find("\"ok\":true") == std::string::npos)
            std::fprintf(stderr, "lane_stress: the level did not start: %s\n", started.c_str());
        for (int i = 0; i < s.warmup; ++i) world.frame(dt);

        measureWorldFrames(world, dt, s.frames, r);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return r;
}
