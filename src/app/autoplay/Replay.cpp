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
    for (int level : levelsPresent(plan.assets))
        if (level <= plan.lastLevel) header["scenes"].push_back(levelScene(level));
    InputLog log;
    CampaignResult played;
    try {
        played = playCampaign(plan, &log);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "holdfast autoplay: %s\n", e.what());
        return 1;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << header.dump() << "\n";
    for (const InputEvent& e : log)
        out << json{{"frame", e.frame}, {"input", e.command}}.dump() << "\n";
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
    if (!out) {
        std::fprintf(stderr, "holdfast autoplay: cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("holdfast autoplay: %zu input events recorded in %s\n", log.size(), file.c_str());
    return 0;
}

int runReplay(const std::string& file, const std::string& assetsGiven, const std::string& dataDir) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(file, "cannot be read");
    std::vector<json> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > kMaxLine) return fail(file, "has a line too long for a replay");
        if (line.empty()) continue;
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            return fail(file, "line " + std::to_string(lines.size() + 1) + " is not a JSON object");
        lines.push_back(std::move(j));
    }
    if (lines.size() < 2 || !lines.front().contains("replay") || !lines.back().contains("end"))
        return fail(file, "is not a whole replay (no header or no end line)");
    const json& header = lines.front();
    const json& end = lines.back();
    if (header.value("replay", 0) != kFormat)
        return fail(file, "is in a replay format this game does not read");
    if (!header.contains("version") || !header["version"].is_string())
        return fail(file, "names no version");
    if (header["version"] != HOLDFAST_VERSION)
        return fail(file, "was recorded by holdfast " + header["version"].get<std::string>() +
                              "; this is holdfast " HOLDFAST_VERSION
                              " and plays only its own replays");
    if (!header.contains("seed") || !header["seed"].is_number_unsigned() ||
        !header.contains("dt") || !header["dt"].is_number() ||
        !(header["dt"].get<double>() > 0 && header["dt"].get<double>() <= 1) ||
        !end["end"].is_number_integer() || !header.contains("scenes") ||
        !header["scenes"].is_array())
        return fail(file, "has a damaged header or end line");
    ClockStart clock;
    if (header.contains("clock")) {
        const json& c = header["clock"];
        if (!c.is_object() || !c.contains("start") || !c["start"].is_number_integer() ||
            !c.contains("utcOffset") || !c["utcOffset"].is_number_integer() ||
            std::abs(c["utcOffset"].get<std::int64_t>()) > 18 * 3600)
            return fail(file, "has a damaged clock in its header");
        clock.unixSeconds = c["start"].get<std::int64_t>();
        clock.utcOffset = c["utcOffset"].get<int>();
    }

    const fs::path assets = assetsFolder(assetsGiven);
    engine::WorldOptions wo;
    wo.seed = header["seed"].get<std::uint64_t>();
    wo.echoLog = false;
    std::error_code ec;
    fs::path folder = dataDir;
    if (folder.empty()) {
        folder = makeScratchFolder("holdfast-replay-");
    } else if (fs::exists(folder, ec) && !fs::is_empty(folder, ec)) {
        return fail(file, "the data folder " + folder.string() + " is not empty; give a new one");
    } else {
        fs::create_directories(folder, ec);
    }
    wo.dataFolder = folder;
    std::string error;
    if (!writeFolderFiles(header.value("files", json::object()), folder, error))
        return fail(file, error);

    engine::World world(wo);
    wireClients(world, &clock);
    auto& store = world.service<engine::AssetStore>();
    store.open(assets);
    for (const json& scene : header["scenes"])
        if (!scene.is_string() || !store.hasScene(scene.get<std::string>()))
            return fail(file, "names the scene " + scene.dump() + ", which " + assets.string() +
                                  " does not hold");
    if (!world.loadSceneNow("Start")) return fail(file, "the assets have no Start scene");
    engine::Driver driver(world, static_cast<float>(header["dt"].get<double>()));
    auto frameNow = [&] { return driver.clock()["frame"].get<std::int64_t>(); };
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const json& e = lines[i];
        const std::string where = "line " + std::to_string(i + 1);
        if (!e.contains("frame") || !e["frame"].is_number_integer() || !e.contains("input") ||
            !isInput(e["input"]))
            return fail(file, where + " is not an input event");
        const std::int64_t at = e["frame"].get<std::int64_t>();
        if (at < frameNow())
            return fail(file, where + " goes back in time (frame " + std::to_string(at) + ")");
        driver.runFrames(at - frameNow());
        const json answer = driver.handle(e["input"]);
        if (answer.value("ok", false) != true)
            return fail(file, where + ": " + answer.value("error", std::string("refused")));
    }
    const std::int64_t last = end["end"].get<std::int64_t>();
    if (last < frameNow()) return fail(file, "ends before its last input");
    driver.runFrames(last - frameNow());
    world.applicationQuit();
    world.settings().flush(world.log());
    const json digest = folderDigest(folder);
    if (end.contains("files") && digest != end["files"]) {
        std::fprintf(stderr,
                     "holdfast: replay %s: the save files in %s differ from the recorded run's\n",
                     file.c_str(), folder.string().c_str());
        return 1;
    }
    std::printf(
        "holdfast: replay %s: %zu input events played to frame %lld; the save files in %s "
        "match the recorded run's\n",
        file.c_str(), lines.size() - 2, static_cast<long long>(last), folder.string().c_str());
    return 0;
}

}  // namespace autoplay
