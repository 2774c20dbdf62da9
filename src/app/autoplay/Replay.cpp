/*
 * Records a bot campaign as a file of JSON lines and plays such a file back, comparing what the
 * data folder holds at the end. Recording builds the header before play, since it holds the
 * starting files, and the end line after it. Playback goes through loadReplay first, so nothing is
 * set up for a file that fails its checks. Then the starting files are written, the world is built
 * over them, and the events go to the window callback or straight to a driver. The digest is
 * compared last.
 */
#include "app/autoplay/Replay.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/autoplay/DataFiles.h"
#include "app/autoplay/LevelRange.h"
#include "app/world_setup.h"
#include "engine/driver/driver.h"
#include "engine/scene/asset_store.h"
#include "engine/world.h"

namespace autoplay {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kFormat = 1;
// Longer lines than this are no replay of ours: a starting save file is a few kilobytes.
constexpr std::size_t kMaxLine = 16u << 20;
// Commands outside this list, such as frames or quit, are refused in a replay file: the frame
// numbers alone decide how far the world runs.
const char* const kInputs[] = {"tap", "drag", "touch"};

bool isInput(const json& command) {
    if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string())
        return false;
    for (const char* name : kInputs)
        if (command["cmd"] == name) return true;
    return false;
}

int fail(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "holdfast: replay %s: %s\n", file.c_str(), why.c_str());
    return 1;
}

}  // namespace

// The plan is taken by value since its data folder is replaced with a scratch one. That folder is
// removed both after a finished campaign and after one that throws a std::exception.
int recordCampaign(CampaignPlan plan, const std::string& file, const std::string& keep) {
    plan.dataFolder = makeScratchFolder("holdfast-record-");
    json header = {
        {"replay", kFormat},
        {"version", HOLDFAST_VERSION},
        {"seed", plan.seed},
        {"dt", plan.dt},
        {"clock", {{"start", plan.clock.unixSeconds}, {"utcOffset", plan.clock.utcOffset}}},
        {"scenes", json::array({"Start"})},
        {"files", folderFiles(plan.dataFolder)}};
    // With a last level of 3 and scenes for levels 1 to 5, the list becomes Start, Level01,
    // Level02, Level03; runReplay refuses to play when its assets lack one of them.
    for (int level : levelsPresent(plan.assets))
        if (level <= plan.lastLevel) header["scenes"].push_back(levelScene(level));
    InputLog log;
    CampaignResult played;
    try {
        played = playCampaign(plan, &log);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "holdfast autoplay: %s\n", e.what());
        std::error_code ec;
        fs::remove_all(plan.dataFolder, ec);
        return 1;
    }
    // Opened only once the campaign is through, so a campaign that throws leaves an earlier file
    // of this name as it was.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << header.dump() << "\n";
    for (const InputEvent& e : log)
        out << json{{"frame", e.frame}, {"input", e.command}}.dump() << "\n";
    // The digest is taken while the scratch folder still exists; the folder's removal must stay
    // after this and after the copy to keep.
    out << json{{"end", played.frames}, {"files", folderDigest(plan.dataFolder)}}.dump() << "\n";
    out.flush();
    std::error_code ec;
    if (!keep.empty()) {
        fs::create_directories(keep, ec);
        for (const auto& e : fs::directory_iterator(plan.dataFolder, ec))
            fs::copy_file(e.path(), fs::path(keep) / e.path().filename(),
                          fs::copy_options::overwrite_existing, ec);
    }
    fs::remove_all(plan.dataFolder, ec);
    // A stream that failed stays failed, so this one test after the flush covers the opening, each
    // write and the flush itself.
    if (!out) {
        std::fprintf(stderr, "holdfast autoplay: cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("holdfast autoplay: %zu input events recorded in %s\n", log.size(), file.c_str());
    return 0;
}

namespace {

// A replay file read and checked whole before anything is played.
struct LoadedReplay {
    std::uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    ClockStart clock;
    json scenes;
    json files;
    InputLog events;
    std::int64_t end = 0;
    json endFiles;                                   // null when the file does not say
    double screenWidth = 1080, screenHeight = 1920;  // the screen the input was given on
};

// Empty when the file is a whole replay of this version; else what is wrong with it.
std::string loadReplay(const std::string& file, LoadedReplay& r) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot be read";
    std::vector<json> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > kMaxLine) return "has a line too long for a replay";
        if (line.empty()) continue;
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            return "line " + std::to_string(lines.size() + 1) + " is not a JSON object";
        lines.push_back(std::move(j));
    }
    // A recording cut short has no end line and stops here. Two lines are the least, so header and
    // end are never the same line.
    if (lines.size() < 2 || !lines.front().contains("replay") || !lines.back().contains("end"))
        return "is not a whole replay (no header or no end line)";
    const json& header = lines.front();
    const json& end = lines.back();
    if (header["replay"] != kFormat) return "is in a replay format this game does not read";
    if (!header.contains("version") || !header["version"].is_string()) return "names no version";
    if (header["version"] != HOLDFAST_VERSION)
        return "was recorded by holdfast " + header["version"].get<std::string>() +
               "; this is holdfast " HOLDFAST_VERSION " and plays only its own replays";
    // Each type test stands before the get that relies on it, as get throws on a value of the
    // wrong type. A negative seed is not an unsigned number and is refused.
    if (!header.contains("seed") || !header["seed"].is_number_unsigned() ||
        !header.contains("dt") || !header["dt"].is_number() ||
        !(header["dt"].get<double>() > 0 && header["dt"].get<double>() <= 1) ||
        !end["end"].is_number_integer() || !header.contains("scenes") ||
        !header["scenes"].is_array())
        return "has a damaged header or end line";
    r.seed = header["seed"].get<std::uint64_t>();
    r.dt = header["dt"].get<double>();
    r.scenes = header["scenes"];
    // recordCampaign writes no screen, so its files keep the default 1080 by 1920.
    if (header.contains("screen")) {
        const json& sc = header["screen"];
        if (!sc.is_array() || sc.size() != 2 || !sc[0].is_number() || !sc[1].is_number() ||
            !(sc[0].get<double>() >= 64 && sc[0].get<double>() <= 16384) ||
            !(sc[1].get<double>() >= 64 && sc[1].get<double>() <= 16384))
            return "has a damaged screen size in its header";
        r.screenWidth = sc[0].get<double>();
        r.screenHeight = sc[1].get<double>();
    }
    r.files = header.value("files", json::object());
    // The offset is held to 18 hours either way, 64800 seconds, which also lets it fit the int it
    // is stored in.
    if (header.contains("clock")) {
        const json& c = header["clock"];
        if (!c.is_object() || !c.contains("start") || !c["start"].is_number_integer() ||
            !c.contains("utcOffset") || !c["utcOffset"].is_number_integer() ||
            std::abs(c["utcOffset"].get<std::int64_t>()) > 18 * 3600)
            return "has a damaged clock in its header";
        r.clock.unixSeconds = c["start"].get<std::int64_t>();
        r.clock.utcOffset = c["utcOffset"].get<int>();
    }
    // Starting at 0 also refuses negative frames. Equal frames are allowed, as several inputs may
    // share one: 5, 5, 9 passes, 5, 3 does not.
    std::int64_t previous = 0;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const json& e = lines[i];
        const std::string where = "line " + std::to_string(i + 1);
        if (!e.contains("frame") || !e["frame"].is_number_integer() || !e.contains("input") ||
            !isInput(e["input"]))
            return where + " is not an input event";
        const std::int64_t at = e["frame"].get<std::int64_t>();
        if (at < previous) return where + " goes back in time (frame " + std::to_string(at) + ")";
        previous = at;
        r.events.push_back({at, e["input"]});
    }
    r.end = end["end"].get<std::int64_t>();
    if (r.end < previous) return "ends before its last input";
    r.endFiles = end.contains("files") ? end["files"] : json();
    return {};
}

}  // namespace

// Changes a copy, and in it only x, y and two-number from and to points; other fields pass through
// as they are. With both factors 0.5, a tap at 540, 960 becomes one at 270, 480.
nlohmann::json scaleInput(const nlohmann::json& command, double sx, double sy) {
    json out = command;
    auto scalePoint = [&](json& p) {
        if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
            p = json::array({p[0].get<double>() * sx, p[1].get<double>() * sy});
    };
    if (out.contains("x") && out["x"].is_number()) out["x"] = out["x"].get<double>() * sx;
    if (out.contains("y") && out["y"].is_number()) out["y"] = out["y"].get<double>() * sy;
    if (out.contains("from")) scalePoint(out["from"]);
    if (out.contains("to")) scalePoint(out["to"]);
    return out;
}

int runReplay(const std::string& file, const ReplayOptions& o) {
    LoadedReplay r;
    if (const std::string why = loadReplay(file, r); !why.empty()) return fail(file, why);
    const fs::path assets = assetsFolder(o.assets);
    std::error_code ec;
    fs::path folder = o.dataDir;
    // Files already in the folder would count in the digest at the end, so a folder given by the
    // caller must be new or empty.
    if (folder.empty()) {
        folder = makeScratchFolder("holdfast-replay-", Scratch::Kept);
    } else if (fs::exists(folder, ec) && !fs::is_empty(folder, ec)) {
        return fail(file, "the data folder " + folder.string() + " is not empty; give a new one");
    } else {
        fs::create_directories(folder, ec);
    }
    engine::WorldOptions wo;
    wo.seed = r.seed;
    wo.echoLog = false;
    wo.dataFolder = folder;
    std::string error;
    // The starting files have to be in place before the world is made over this folder.
    if (!writeFolderFiles(r.files, folder, error)) return fail(file, error);

    engine::World world(wo);
    wireClients(world, &r.clock);
    auto& store = world.service<engine::AssetStore>();
    store.open(assets);
    // Checked up front so that a missing level scene is reported before the first frame and not in
    // the middle of the run.
    for (const json& scene : r.scenes)
        if (!scene.is_string() || !store.hasScene(scene.get<std::string>()))
            return fail(file, "names the scene " + scene.dump() + ", which " + assets.string() +
                                  " does not hold");
    // The callback has to load the Start scene itself. Its failure is returned at once, without
    // comparing files.
    if (o.window) {
        const ReplayScreen screen{r.screenWidth, r.screenHeight};
        if (const int status = o.window(world, r.dt, screen, r.events, r.end); status != 0)
            return status;
    } else {
        if (!world.loadSceneNow("Start")) return fail(file, "the assets have no Start scene");
        // With the screen set to the recorded size, the points in the events need no scaling here.
        world.input().setScreenSize(
            {static_cast<float>(r.screenWidth), static_cast<float>(r.screenHeight)});
        engine::Driver driver(world, static_cast<float>(r.dt));
        for (std::size_t i = 0; i < r.events.size(); ++i) {
            // Runs only the difference: at frame 100, an event for frame 130 asks for 30 frames,
            // and a second event on 130 asks for none.
            driver.runFrames(r.events[i].frame - world.time().frameCount);
            const json answer = driver.handle(r.events[i].command);
            if (answer.value("ok", false) != true)
                return fail(file, "input event " + std::to_string(i + 1) + ": " +
                                      answer.value("error", std::string("refused")));
        }
        driver.runFrames(r.end - world.time().frameCount);
        // Both come before the digest, so that what quitting and flushing write to the folder is
        // compared too.
        world.applicationQuit();
        world.settings().flush(world.log());
    }
    if (!r.endFiles.is_null() && folderDigest(folder) != r.endFiles) {
        std::fprintf(stderr,
                     "holdfast: replay %s: the save files in %s differ from the recorded run's\n",
                     file.c_str(), folder.string().c_str());
        return 1;
    }
    std::fprintf(stderr,
                 "holdfast: replay %s: %zu input events played to frame %lld; the save files in "
                 "%s match the recorded run's\n",
                 file.c_str(), r.events.size(), static_cast<long long>(r.end),
                 folder.string().c_str());
    return 0;
}

}  // namespace autoplay
