// Whole headless frames of a defence lane: a standard wave of 1,000 walkers walking down the lane
// into a wall that kills them, each kill paying through the coin counter and raising a money text.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <time.h>

#include <glm/gtc/quaternion.hpp>

#include "defence/Enemy.h"
#include "defence/EnemySpawner.h"
#include "defence/Wall.h"
#include "economy/EconomyManager.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/asset_store.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/Resource.h"
#include "presentation/PunchScale.h"
#include "rewards/CoinsManager.h"
#include "rewards/FeedbackManager.h"
#include "rewards/MoneyFXObjectPool.h"

namespace {

using namespace Tovik::Common;

// Processor time used by the calling thread alone. Moments when it is not scheduled do not count,
// and neither does work done on other threads.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

constexpr int kWalkers = 1000;
// Walker i comes 0.25 i s into the wave and takes 250 + 0.01 i s down to the wall, so once the
// wave has spawned every walker is on the lane and they reach the wall a few a second.
constexpr float kFirstStretch = 250;

// Builds the scene in code. The templates it looks up come from the asset store, so the assets
// must be open before this scene is loaded.
void BuildLane(engine::World& w) {
    engine::GameObject& state = w.createObject("GameState");
    auto& game = state.addComponent<GameManager>();
    auto& coins = w.createObject("Coins", &state.transform()).addComponent<Resource>();
    // The first entry, so coins are resource 0, the index the benchmark reads at its end.
    game.resources.emplace_back(&coins);

    engine::GameObject& level = w.createObject("LevelManager");
    level.setTag("LevelManager");
    level.addComponent<LevelManager>().numberOfResources = 1;
    engine::GameObject& counter = w.createObject("CoinsManager");
    counter.setTag("CoinsManager");
    counter.addComponent<CoinsManager>();
    engine::GameObject& shop = w.createObject("Shop");
    shop.setTag("EconomyManager");
    shop.addComponent<EconomyManager>();

    engine::GameObject& canvas = w.createObject("WorldCanvas");
    canvas.setTag("WorldCanvas");
    canvas.addComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
    canvas.transform().setLocalScale(glm::vec3(0.01f));
    engine::GameObject& feedback = w.createObject("FeedbackManager");
    feedback.setTag("FeedbackManager");
    auto& pool = feedback.addComponent<MoneyFXObjectPool>();
    pool.objectToPool = w.findTemplate("MoneyText");
    pool.amountToPool = 32;
    feedback.addComponent<FeedbackManager>().moneyFxObjectPool = &pool;

    engine::GameObject& wallObject = w.createObject("Wall");
    // Half its height above the ground, so the wall stands on it. Its width of 12 reaches from x
    // -6 to 6, past the spawn points' range of -5 to 5, and it lies between them and the line at z
    // 3.
    wallObject.transform().setPosition({0, 0.5f, 4});
    wallObject.transform().setLocalScale({12, 1, 0.4f});
    wallObject.addComponent<engine::BoxCollider>().setTrigger(true);
    auto& wall = wallObject.addComponent<Wall>();
    wall.layer = 11;
    // About 1.07 billion, so that the wall outlasts the wave and the load stays the same
    // throughout the run.
    wall.health = 1 << 30;
    wallObject.addComponent<PunchScale>().punchVector = {0, 0.1f, 0.2f};

    engine::GameObject& line = w.createObject("Line");
    line.transform().setPosition({0, 0, 3});
    engine::GameObject& player = w.createObject("Player");
    player.transform().setPosition({0, 0, 1});
    engine::GameObject& points = w.createObject("Points");
    engine::Random& rnd = w.random();
    // One point per walker, all well beyond the wall, which is at z 4. They are children of
    // Points, the parent handed to the spawner.
    for (int i = 0; i < kWalkers; ++i)
        w.createObject("Point", &points.transform())
            .transform()
            .setPosition({rnd.range(-5, 5), 0, rnd.range(30, 80)});

    engine::GameObject& spawnerObject = w.createObject("EnemySpawner");
    spawnerObject.setTag("EnemySpawner");
    // Kept inactive while its fields are filled and switched on last, so that it does not become
    // active with references still unset.
    spawnerObject.setActive(false);
    auto& spawner = spawnerObject.addComponent<EnemySpawner>();
    spawner.line = &line.transform();
    spawner.player = &player.transform();
    spawner.enemyMoveTime = kFirstStretch;
    spawner.enemy = w.findTemplate("Walker");
    spawner.standardSpawnPointsParent = &points;
    spawner.cooldown = 0.01f;
    spawner.waveCount = 1;
    spawnerObject.setActive(true);
}

void BM_WaveIntoWallFrame(benchmark::State& state) {
    engine::World world(quiet());
    // Has to come before the scene loads, because BuildLane fetches the MoneyText and Walker
    // templates.
    world.service<engine::AssetStore>().open(HOLDFAST_ASSETS_DIR);
    world.registerScene("Lane", BuildLane);
    world.loadSceneNow("Lane");
    // Gives the new scene one frame before the spawner is asked to start its wave.
    world.frame(0.02f);
    auto& spawner = *world.findWithTag("EnemySpawner")->getComponent<EnemySpawner>();
    spawner.StartWave(true);
    world.frame(0.02f);
    // One wave only: switching off lets the started one finish.
    spawner.StartWave(false);
    while (world.time().time < 0.25 * kWalkers + 1) world.frame(0.25f);
    while (world.time().time < kFirstStretch + 2) world.frame(1 / 30.f);

    // Taken after the warm-up, which runs in coarse steps to 251 s and finer ones to 252 s. The
    // counters at the end thus cover only the measured frames.
    const std::size_t before = spawner.Enemies().size();
    const float coinsBefore = GameManager::Instance().GetResource(0);
    for (auto _ : state) {
        // Both clock readings enclose just the frame, so the benchmark's own bookkeeping is left
        // out.
        const double t0 = threadSeconds();
        world.frame(1 / 60.f);
        state.SetIterationTime(threadSeconds() - t0);
    }
    state.counters["walkers"] = static_cast<double>(before);
    // The wave is not repeated, so the drop in the spawner's list is the number killed.
    state.counters["kills"] = static_cast<double>(before - spawner.Enemies().size());
    state.counters["coins"] = GameManager::Instance().GetResource(0) - coinsBefore;
}
// A fixed count of 600 frames at 1/60 s is 10 s of play. The walkers are used up as they die, so a
// count chosen by the library would measure a different stretch of the wave on each machine.
BENCHMARK(BM_WaveIntoWallFrame)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
