// Cost of a whole level played headless: Level01 from the start-up to its win, by the good bot
// over a fresh data folder, with every look the bot takes at the screen counted in. The level's
// game time over the processor time it took is reported as `game_per_cpu` (the goal is 2,000:
// a 90-second level in under 45 ms), and the level's game time as `game_s`.
#include <benchmark/benchmark.h>

#include <time.h>

#include <filesystem>

#include "app/autoplay/Campaign.h"
#include "app/autoplay/DataFiles.h"

namespace {

double processSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_Level01PlayedByTheBot(benchmark::State& state) {
    double gameSeconds = 0, cpuSeconds = 0;
    std::int64_t seed = 1;
    for (auto _ : state) {
        autoplay::CampaignPlan plan;
        plan.assets = HOLDFAST_ASSETS_DIR;
        plan.seed = static_cast<std::uint64_t>(seed++);
        plan.skill = autoplay::Skill::Good;
        plan.report = {1};
        plan.lastLevel = 1;
        plan.dataFolder = autoplay::makeScratchFolder("holdfast-bench-");
        const double start = processSeconds();
        const autoplay::CampaignResult result = autoplay::playCampaign(plan, nullptr);
        cpuSeconds += processSeconds() - start;
        if (!result.rows.empty()) gameSeconds += result.rows.front().seconds;
        std::error_code ec;
        std::filesystem::remove_all(plan.dataFolder, ec);
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["game_per_cpu"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
}
BENCHMARK(BM_Level01PlayedByTheBot)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
