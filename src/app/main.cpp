// holdfast: the command line, the headless run loop, the automation driver and the asset check.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <unistd.h>
#include <CLI/CLI.hpp>

#include "app/line_reader.h"
#include "engine/data_folder.h"
#include "engine/driver/driver.h"
#include "engine/scene/asset_check.h"
#include "engine/scene/asset_store.h"
#include "engine/world.h"

namespace {

struct Options {
    bool headless = false;
    bool driver = false;
    long frames = -1;
    std::string dataDir;
    std::uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    std::string scene;
    std::string assets;
};

// --assets, else $HOLDFAST_ASSETS, else the assets folder of the source tree this was built from.
std::filesystem::path assetsFolder(const Options& o) {
    if (!o.assets.empty()) return o.assets;
    if (const char* env = std::getenv("HOLDFAST_ASSETS"); env && *env) return env;
    return HOLDFAST_ASSETS_DIR;
}

int checkAssets(const Options& o) {
    const std::filesystem::path root = assetsFolder(o);
    const engine::AssetCheckReport report = engine::checkAssetFolder(root);
    for (const std::string& p : report.problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!report.problems.empty()) {
        std::fprintf(stderr, "holdfast check-assets: %zu of the files under %s are refused\n",
                     report.problems.size(), root.string().c_str());
        return 1;
    }
    std::printf("holdfast check-assets: %d files under %s are fine\n", report.filesChecked,
                root.string().c_str());
    return 0;
}

// The starting scene: the one asked for, else the game's "Start", else "Empty".
bool loadStartingScene(engine::World& world, const engine::AssetStore& store, const Options& o) {
    std::string name = o.scene;
    if (name.empty()) name = store.hasScene("Start") ? "Start" : "Empty";
    return world.loadSceneNow(name);
}

// Answers every line of standard input until `quit` or the end of input.
void runDriver(engine::World& world, const Options& o) {
    engine::Driver driver(world, static_cast<float>(o.dt));
    LineReader reader(STDIN_FILENO);
    std::string line;
    while (!driver.quitRequested() && reader.readLine(line, -1)) {
        const std::string answer = driver.handleLine(line) + "\n";
        std::fwrite(answer.data(), 1, answer.size(), stdout);
        std::fflush(stdout);
    }
}

int runHeadless(const Options& o) {
    engine::WorldOptions wo;
    wo.dataFolder =
        o.dataDir.empty() ? engine::defaultDataFolder() : std::filesystem::path(o.dataDir);
    wo.seed = o.seed;
    engine::World world(wo);
    auto& store = world.system<engine::AssetStore>();
    store.open(assetsFolder(o));
    if (!loadStartingScene(world, store, o)) return 1;
    if (o.driver) {
        runDriver(world, o);
    } else {
        const long frames = o.frames < 0 ? 600 : o.frames;
        for (long i = 0; i < frames; ++i) world.frame(static_cast<float>(o.dt));
    }
    world.settings().flush(world.log());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Holdfast: merge weapon tokens, arm your soldiers, hold the walls."};
    app.set_version_flag("--version", std::string("holdfast ") + HOLDFAST_VERSION);
    Options o;
    app.add_flag("--headless", o.headless, "Run with no window and no audio device");
    app.add_flag("--driver", o.driver,
                 "Take automation commands on standard input, one JSON object a line");
    app.add_option("--frames", o.frames, "Headless: run this many frames, then exit");
    app.add_option("--data-dir", o.dataDir, "Folder for saves and settings");
    app.add_option("--seed", o.seed, "Seed of the run's random numbers");
    app.add_option("--dt", o.dt, "Frame delta in seconds of real time");
    app.add_option("--scene", o.scene, "Scene to start in (default: Start, else Empty)");
    app.add_option("--assets", o.assets,
                   "Folder of scenes, templates and data (default: $HOLDFAST_ASSETS, else the "
                   "built-in assets folder)");
    CLI::App* check = app.add_subcommand(
        "check-assets", "Check every scene, template and data file of the assets folder");
    check->fallthrough();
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
    if (*check) return checkAssets(o);
    if (app.count("--frames") && o.frames < 0) {
        std::fprintf(stderr, "holdfast: --frames: expected a whole number of 0 or more\n");
        return 2;
    }
    if (app.count("--frames") && o.driver) {
        std::fprintf(stderr, "holdfast: --frames: the driver runs frames only when told to\n");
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
