// The difficulty counter: every fifth level adds waves, every even one adds walkers.
#include "defence/EnemySpawnerRandomizer.h"

#include <algorithm>

#include "defence/EnemySpawner.h"
#include "engine/world.h"

// Start reads the stored counter and turns it into extra waves and larger mixed-wave budgets on
// the spawner beside it, and IncreaseRandomCounter stores the value for a later level.
HOLDFAST_REGISTER_COMPONENT(EnemySpawnerRandomizer);

namespace {
constexpr const char* kCounterKey = "RandomCounter";
constexpr std::size_t kGrownBudgets = 3;  // plain, fast and big
}  // namespace

void EnemySpawnerRandomizer::Reflect(engine::TypeBuilder<EnemySpawnerRandomizer>& t) {
    t.readOnly("counter", &EnemySpawnerRandomizer::counter)
        .readOnly("spawner", &EnemySpawnerRandomizer::spawner);
    t.op("IncreaseRandomCounter", &EnemySpawnerRandomizer::IncreaseRandomCounter);
}

void EnemySpawnerRandomizer::Start() {
    spawner = getComponent<EnemySpawner>();
    engine::Settings& settings = world().settings();
    // The first level runs with 0 while 1 is already stored for the next.
    if (settings.hasKey(kCounterKey))
        counter = settings.getInt(kCounterKey);
    else
        settings.setInt(kCounterKey, 1);
    EnemySpawner* s = spawner.get();
    if (!s) {
        world().log().error("EnemySpawnerRandomizer: no EnemySpawner on its object");
        return;
    }
    const int a = counter;
    // Counter 10 passes both tests and adds two waves and five to each grown budget; 7 passes
    // neither, and 0 passes both but adds nothing.
    if (a % 5 == 0) {
        s->waveCount += a / 5;
        // The countdown is a separate copy of waveCount, so raising waveCount alone would not
        // lengthen this level.
        s->_waveCounter += a / 5;
    }
    if (a % 2 == 0) {
        if (s->enemyCounts.size() < kGrownBudgets)
            world().log().errorf("EnemySpawnerRandomizer: enemyCounts has {} entries, needs {}",
                                 s->enemyCounts.size(), kGrownBudgets);
        const std::size_t n = std::min(s->enemyCounts.size(), kGrownBudgets);
        for (std::size_t i = 0; i < n; ++i) s->enemyCounts[i] += a / 2;
    }
}

void EnemySpawnerRandomizer::IncreaseRandomCounter() {
    // Counts from the value read in Start, so a second call in the same level stores the same
    // number again.
    world().settings().setInt(kCounterKey, counter + 1);
}
