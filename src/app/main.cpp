// holdfast: the command line, and the headless run loop.
#include <cstdio>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/data_folder.h"
#include "engine/world.h"

namespace {

struct Options {
    bool headless = false;
    long frames = -1;
    std::string dataDir;
    std::uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    std::string scene;
};

int runHeadless(const Options& o) {
    engine::WorldOptions wo;
    wo.dataFolder = o.dataDir.empty() ? engine::defaultDataFolder() : std::filesystem::path(o.dataDir);
    wo.seed = o.seed;
    engine::World world(wo);
    if (!o.scene.empty() && !world.loadSceneNow(o.scene)) return 1;
    const long frames = o.frames < 0 ? 600 : o.frames;
    for (long i = 0; i < frames; ++i) world.frame(static_cast<float>(o.dt));
    world.settings().flush(world.log());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Holdfast: merge weapon tokens, arm your soldiers, hold the walls."};
    app.set_version_flag("--version", std::string("holdfast ") + HOLDFAST_VERSION);
    Options o;
    app.add_flag("--headless", o.headless, "Run with no window and no audio device");
    app.add_option("--frames", o.frames, "Headless: run this many frames, then exit");
    app.add_option("--data-dir", o.dataDir, "Folder for saves and settings");
    app.add_option("--seed", o.seed, "Seed of the run's random numbers");
    app.add_option("--dt", o.dt, "Frame delta in seconds of real time");
    app.add_option("--scene", o.scene, "Scene to start in");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "holdfast: %s\n", e.what());
        return 2;
    }
    if (app.count("--frames") && o.frames < 0) {
        std::fprintf(stderr, "holdfast: --frames: expected a whole number of 0 or more\n");
        return 2;
    }
    if (!(o.dt > 0 && o.dt <= 1)) {
        std::fprintf(stderr, "holdfast: --dt: expected seconds above 0 and at most 1\n");
        return 2;
    }
    if (!o.headless)
        std::fprintf(stderr, "holdfast: the window is not built yet; running headless\n");
    return runHeadless(o);
}
