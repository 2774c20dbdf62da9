// holdfast: the command line, the headless run loop, the automation driver, the asset check and
// the desktop front end.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <unistd.h>
#include <CLI/CLI.hpp>

#include "app/autoplay/Autoplay.h"
#include "app/autoplay/Replay.h"
#include "app/line_reader.h"
#include "app/world_setup.h"
#include "core/HapticsService.h"
#include "engine/data_folder.h"
#include "engine/driver/driver.h"
#include "engine/scene/asset_check.h"
#include "engine/scene/asset_store.h"
#include "engine/world.h"
#include "platform/services/HapticsSdl.h"
#include "platform/window/desktop_app.h"

namespace {

struct Options {
    bool headless = false;
    bool driver = false;
    // Below 0 stands for not given: runHeadless then runs 600 frames, and runDesktop hands the
    // value on as it is.
    long frames = -1;
    std::string dataDir;
    std::uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    std::string scene;
    std::string assets;
    bool offscreen = false;
    bool fullscreen = false;
    std::string size;
    bool verbose = false;
    std::string replay;
};

// The leading :: is needed: unqualified, the name would find this overload, which hides the global
// one that takes the text of --assets.
std::filesystem::path assetsFolder(const Options& o) {
    return ::assetsFolder(o.assets);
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
    // Only the fallback asks the store. A scene named with --scene goes straight to loadSceneNow,
    // and the callers turn a false answer into exit status 1.
    if (name.empty()) name = store.hasScene("Start") ? "Start" : "Empty";
    return world.loadSceneNow(name);
}

// Answers every line of standard input until `quit` or the end of input.
void runDriver(engine::World& world, const Options& o) {
    engine::Driver driver(world, static_cast<float>(o.dt));
    // A line past the driver's limit arrives cut to one byte more than it, so it can still be told
    // from one that just fits.
    LineReader reader(STDIN_FILENO, engine::Driver::kMaxLineBytes);
    std::string line;
    // Quit is tested first so that no further line is waited for after it. The -1 blocks, and no
    // frame runs while standard input is silent.
    while (!driver.quitRequested() && reader.readLine(line, -1)) {
        const std::string answer = driver.handleLine(line) + "\n";
        std::fwrite(answer.data(), 1, answer.size(), stdout);
        // Standard output into a pipe is buffered, so without the flush a program waiting for this
        // answer before its next command would hang.
        std::fflush(stdout);
    }
}

engine::WorldOptions worldOptions(const Options& o) {
    engine::WorldOptions wo;
    wo.dataFolder =
        o.dataDir.empty() ? engine::defaultDataFolder() : std::filesystem::path(o.dataDir);
    wo.seed = o.seed;
    wo.echoDebug = o.verbose;
    return wo;
}

int runHeadless(const Options& o) {
    engine::World world(worldOptions(o));
    wireClients(world);
    auto& store = world.service<engine::AssetStore>();
    store.open(assetsFolder(o));
    if (!loadStartingScene(world, store, o)) return 1;
    if (o.driver) {
        runDriver(world, o);
    } else {
        // At the default frame delta, 600 frames are 10 seconds. --frames 0 runs none and goes
        // straight to the quit.
        const long frames = o.frames < 0 ? 600 : o.frames;
        for (long i = 0; i < frames && !world.quitRequested(); ++i)
            world.frame(static_cast<float>(o.dt));
    }
    // The flush comes after the quit so that settings changed while quitting are written too.
    world.applicationQuit();
    world.settings().flush(world.log());
    return 0;
}

// "540x960" into width and height; false for anything else.
bool parseSize(const std::string& text, int& width, int& height) {
    // Exactly 3 conversions means a number, one character, a number and nothing after: 540x960
    // gives 3, 540x gives 2, and 540x960p gives 4 as rest catches the p. width and height may be
    // changed even when the answer is false.
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3) return false;
    return (x == 'x' || x == 'X') && width >= 64 && height >= 64 && width <= 8192 && height <= 8192;
}

// The window (or the hidden offscreen one) around the same world the headless run uses.
int runDesktop(const Options& o) {
    engine::World world(worldOptions(o));
    wireClients(world);
    auto& store = world.service<engine::AssetStore>();
    store.open(assetsFolder(o));
    platform::DesktopOptions d;
    d.mode = o.offscreen    ? platform::WindowMode::Offscreen
             : o.fullscreen ? platform::WindowMode::Fullscreen
                            : platform::WindowMode::Windowed;
    // main has already refused a size that does not parse, so the answer is not needed; without
    // --size the defaults of DesktopOptions stay.
    if (!o.size.empty()) parseSize(o.size, d.width, d.height);
    // Offscreen runs are for tests and tools: every frame is the same --dt, as headless.
    if (o.offscreen) d.fixedDelta = o.dt;
    d.reportFrameRate = o.verbose;
    platform::DesktopApp desktop(world, d);
    std::string error;
    if (!desktop.open(error)) {
        std::fprintf(stderr,
                     "holdfast: cannot open the window: %s (try --headless or --offscreen)\n",
                     error.c_str());
        return 1;
    }
    // A window rumbles a connected controller; offscreen runs keep counting the presets instead.
    if (!o.offscreen) world.service<HapticsService>().setHaptics(std::make_unique<HapticsSdl>());
    if (!loadStartingScene(world, store, o)) return 1;
    LineReader reader(STDIN_FILENO, engine::Driver::kMaxLineBytes);
    // Both functions hold the reader by reference, so it has to live until run returns.
    platform::DriverInput input{
        [&](std::string& line, int ms) { return reader.readLine(line, ms); },
        [&] { return reader.ended(); }};
    return desktop.run(o.driver ? &input : nullptr, o.frames);
}

// The input of a replay as driver lines, each on its frame: a window runs its own frames between
// them; offscreen, where nothing moves between lines, the frames are asked for.
class ReplayFeed {
  public:
    // Keeps references to the world and the events, so both must outlive the feed.
    ReplayFeed(engine::World& world, autoplay::ReplayScreen recorded,
               const autoplay::InputLog& events, std::int64_t end)
        : world_(world), recorded_(recorded), events_(events), end_(end) {}
    // Follows the contract of LineReader::readLine, so that DriverInput can take either: true with
    // a line, false when there is none now. Calls go through three stages: waiting for the next
    // due frame, handing out the events, then one quit.
    bool readLine(std::string& line, int timeoutMs) {
        const std::int64_t now = world_.time().frameCount;
        // After the last event the end frame becomes the due one, so the frames behind the last
        // input are played too.
        const std::int64_t due = next_ < events_.size() ? events_[next_].frame : end_;
        if (now < due) {
            // A timeout of 0 or more comes from a caller that goes on running frames and will ask
            // again. A negative one would wait for good, so it gets a command instead: at frame
            // 100 with 130 due, frames with n 30.
            if (timeoutMs >= 0) return false;
            line = nlohmann::json{{"cmd", "frames"}, {"n", due - now}}.dump();
            return true;
        }
        // Only one event goes out on each call; a second on the same frame follows on the next
        // call, as now is still not below due.
        if (next_ < events_.size()) {
            // The same spots on this screen, should it not be the one the input was given on.
            const glm::vec2 screen = world_.input().screenSize();
            // A 1080 by 1920 recording on a 540 by 960 screen is scaled by 0.5 each way.
            line = autoplay::scaleInput(events_[next_++].command, screen.x / recorded_.width,
                                        screen.y / recorded_.height)
                       .dump();
            return true;
        }
        if (quitSent_) return false;
        quitSent_ = true;
        line = R"({"cmd":"quit"})";
        return true;
    }
    bool ended() const { return quitSent_; }

  private:
    engine::World& world_;
    autoplay::ReplayScreen recorded_;
    const autoplay::InputLog& events_;
    std::int64_t end_;
    std::size_t next_ = 0;
    bool quitSent_ = false;
};

int runReplay(const Options& o) {
    autoplay::ReplayOptions ro;
    ro.assets = o.assets;
    ro.dataDir = o.dataDir;
    // Left empty for --headless, which makes autoplay::runReplay drive the frames itself.
    // Capturing o by reference is enough because ro, which holds the function, does not outlive
    // this call.
    if (!o.headless)
        ro.window = [&o](engine::World& world, double dt, autoplay::ReplayScreen screen,
                         const autoplay::InputLog& events, std::int64_t end) {
            platform::DesktopOptions d;
            d.mode = o.offscreen    ? platform::WindowMode::Offscreen
                     : o.fullscreen ? platform::WindowMode::Fullscreen
                                    : platform::WindowMode::Windowed;
            // The recorded screen unless told otherwise; the input is scaled to whatever it gets.
            d.width = static_cast<int>(screen.width);
            d.height = static_cast<int>(screen.height);
            if (!o.size.empty()) parseSize(o.size, d.width, d.height);
            // Every frame the recorded length, so the input lands on the frames it was given on.
            d.fixedDelta = dt;
            d.reportFrameRate = o.verbose;
            platform::DesktopApp desktop(world, d);
            std::string error;
            if (!desktop.open(error)) {
                std::fprintf(stderr, "holdfast: cannot open the window: %s (try --headless)\n",
                             error.c_str());
                return 1;
            }
            if (!world.loadSceneNow("Start")) return 1;
            ReplayFeed feed(world, screen, events, end);
            platform::DriverInput input{
                [&](std::string& line, int ms) { return feed.readLine(line, ms); },
                [&] { return feed.ended(); }};
            // No frame limit is given: the quit line that the feed sends at the end frame ends the
            // run.
            return desktop.run(&input, -1);
        };
    return autoplay::runReplay(o.replay, ro);
}

}  // namespace

// Picks one job: the asset check, the bot, a replay, or else a plain run in a window or headless.
// A command line it refuses gives exit status 2.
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
    app.add_flag("--offscreen", o.offscreen,
                 "Render without showing a window (screenshots in tests and CI)");
    app.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
    app.add_option("--size", o.size, "Window size in points, WxH (default 540x960)");
    app.add_flag("--verbose", o.verbose, "Also print the debug lines (taps, board saves)");
    CLI::App* check = app.add_subcommand(
        "check-assets", "Check every scene, template and data file of the assets folder");
    // Lets options of the main command follow the subcommand's name, as in check-assets --assets
    // DIR.
    check->fallthrough();
    app.add_option("--replay", o.replay,
                   "Play a replay file back headless (into --data-dir, new or empty, else a "
                   "temporary folder) and check its save files");
    autoplay::AutoplayOptions ap;
    CLI::App* bot = app.add_subcommand(
        "autoplay", "Play levels headless with the bot and write a balancing report");
    bot->fallthrough();
    bot->add_option("--levels", ap.levels, "Levels to play: N, N-M or a list (1-20)")->required();
    bot->add_option("--runs", ap.runs, "Runs of each level for each skill (default 10)");
    bot->add_option("--jobs", ap.jobs, "Runs played at once, each in its own process");
    // After the word autoplay, --seed fills this one and not the main command's option of the same
    // name.
    bot->add_option("--seed", ap.seed, "Seed of the first run; run k uses seed + k");
    bot->add_option("--skill", ap.skill, "casual, good or both (default good)");
    bot->add_option("--out", ap.out, "Folder for runs.csv, summary.md and balance.png");
    bot->add_option("--record", ap.record, "Write the run's replay file (one run, one skill)");
    bot->add_option("--limit", ap.limit, "Seconds of game time before a level counts as lost");
    // Help and version are thrown as kinds of ParseError, so they have to be caught ahead of it;
    // otherwise asking for help would end with status 2.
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
    if (*bot) {
        // Of the main command's options only the assets folder is passed to the bot.
        ap.assets = o.assets;
        return autoplay::runAutoplay(ap);
    }
    if (!o.replay.empty()) return runReplay(o);
    // count tells a given --frames -1 from an absent one, which the default of -1 alone could not.
    if (app.count("--frames") && o.frames < 0) {
        std::fprintf(stderr, "holdfast: --frames: expected a whole number of 0 or more\n");
        return 2;
    }
    if (app.count("--frames") && o.driver) {
        std::fprintf(stderr, "holdfast: --frames: the driver runs frames only when told to\n");
        return 2;
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(o.dt > 0 && o.dt <= 1)) {
        std::fprintf(stderr, "holdfast: --dt: expected seconds above 0 and at most 1\n");
        return 2;
    }
    if (int w = 0, h = 0; !o.size.empty() && !parseSize(o.size, w, h)) {
        std::fprintf(stderr,
                     "holdfast: --size: expected WIDTHxHEIGHT, each 64 to 8192 (540x960)\n");
        return 2;
    }
    if (!o.headless) return runDesktop(o);
    return runHeadless(o);
}
