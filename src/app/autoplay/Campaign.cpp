#include "app/autoplay/Campaign.h"

#include <map>

#include "app/autoplay/Bot.h"
#include "app/autoplay/LevelRange.h"
#include "app/world_setup.h"
#include "engine/driver/driver.h"
#include "engine/scene/asset_store.h"
#include "engine/world.h"

namespace autoplay {

namespace {
// A lost level is played again, as a player keeps trying; only a level lost this many times in a
// row ends the run, so every run reaches every level and each level's rows are all first tries.
constexpr int kAttempts = 25;
}  // namespace

// Builds the name again from the parsed number and compares, because atoi stops quietly at the
// first non-digit: "Level07" gives 7, while "Level1x" parses as 1, becomes "Level01" and so gives
// 0.
int levelNumber(const std::string& scene) {
    if (scene.size() != 7 || scene.rfind("Level", 0) != 0) return 0;
    const int n = std::atoi(scene.c_str() + 5);
    return levelScene(n) == scene ? n : 0;
}

CampaignResult playCampaign(const CampaignPlan& plan, InputLog* record) {
    CampaignResult result;
    engine::WorldOptions wo;
    wo.dataFolder = plan.dataFolder;
    wo.seed = plan.seed;
    wo.echoLog = false;
    engine::World world(wo);
    wireClients(world, &plan.clock);
    world.service<engine::AssetStore>().open(plan.assets);
    if (!world.loadSceneNow("Start")) {
        result.stopped = "the assets have no Start scene";
        return result;
    }
    engine::Driver driver(world, static_cast<float>(plan.dt));
    {
        Bot bot(driver, plan.skill, plan.seed, record);
        // The start-up hands over to the saved level within a few frames.
        for (int i = 0; i < 60 && levelNumber(bot.currentScene()) == 0; ++i) driver.runFrames(1);
        std::map<int, int> attempts;
        for (;;) {
            const std::string scene = bot.currentScene();
            const int level = levelNumber(scene);
            if (level == 0) {
                result.stopped = "the game went to " + (scene.empty() ? "no scene" : scene);
                break;
            }
            if (level > plan.lastLevel) break;
            LevelResult row = bot.playLevel(plan.levelLimit);
            row.level = level;
            row.seed = plan.seed;
            // Holds the count before this attempt, so 0 means the first one; retries never add a
            // row to the report.
            const int attempt = attempts[level]++;
            if (attempt == 0 && plan.report.count(level)) result.rows.push_back(row);
            if (row.won) {
                attempts[level] = 0;
                if (level == plan.lastLevel) break;
            } else if (attempt + 1 >= kAttempts) {
                result.stopped = scene + " lost " + std::to_string(kAttempts) + " times";
                break;
            }
            const std::string next = bot.continueToNextScene();
            if (next.empty()) {
                result.stopped = "nothing loaded after " + scene;
                break;
            }
            // A win has to lead to a higher level, or the run could circle forever. A scene that
            // is no level counts as 0 and stops here too.
            if (row.won && levelNumber(next) <= level) {
                result.stopped = scene + " leads back to " + next;
                break;
            }
        }
    }
    // Quit and flush come before the return because recordCampaign digests the data folder
    // straight afterwards.
    world.applicationQuit();
    world.settings().flush(world.log());
    result.frames = driver.clock()["frame"].get<std::int64_t>();
    return result;
}

}  // namespace autoplay
