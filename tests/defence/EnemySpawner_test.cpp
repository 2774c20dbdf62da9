// Waves: standard timing, spawn-point drift and walk-time growth, the mixed budget rule, the
// random trickle, the registry and the win it announces, the closest living walker, and the
// difficulty counter.
#include <gtest/gtest.h>

#include <map>

#include "defence/defence_fixture.h"

namespace {

// Runs the spawner through its modes in a scene built from the settings in defence: timed standard
// waves, mixed waves drawn from budgets, and a random trickle. Settings must be in place before
// MakeDefence, or PrepareDefence and StartGame, builds the scene; the tests then advance time and
// read the walkers, the spawner's fields and the recorded events. AllWalkers serves to inspect
// what was spawned, while Walkers gives the registry, which loses a walker at its death.
class SpawnerTest : public DefenceTest {
  protected:
    std::vector<float> MoveTimes() {
        std::vector<float> out;
        for (Enemy* e : AllWalkers()) out.push_back(e->moveTime);
        return out;
    }
    void KillAll() {
        // Works on its own copy of the handles, because each death takes a walker out of the
        // registry during the loop.
        const std::vector<engine::Handle<Enemy>> living = Walkers();
        for (const auto& e : living) e->TakeDamage(100000);
    }
};

TEST_F(SpawnerTest, StandardWavesSpawnAQuarterSecondApartOneCooldownApart) {
    defence.waveCount = 2;
    defence.cooldown = 5;
    defence.enemyMoveTime = 2;
    MakeDefence();
    int waves = 0;
    Spawner().waveEvent.add(Spawner(), [&] { ++waves; });
    Spawner().StartWave(true);
    RunUntil(4.9);  // the clock starts at 0: no wave before it reaches the cooldown
    EXPECT_TRUE(AllWalkers().empty());
    EXPECT_EQ(waves, 0);
    RunUntil(5.15);  // the wave has started; its first walker comes a quarter second in
    EXPECT_EQ(AllWalkers().size(), 0u);
    // A wave that starts at 5 spawns at 5.25, 5.5 and 5.75. Each check comes about a tenth of a
    // second after its spawn, so the length of a step does not decide the result.
    RunUntil(5.35);
    EXPECT_EQ(AllWalkers().size(), 1u);
    RunUntil(5.6);
    EXPECT_EQ(AllWalkers().size(), 2u);
    RunUntil(5.85);
    EXPECT_EQ(AllWalkers().size(), 3u);
    EXPECT_EQ(waves, 1);
    RunUntil(10.15);  // the second wave starts at 10
    EXPECT_EQ(AllWalkers().size(), 3u);
    EXPECT_EQ(waves, 2);
    RunUntil(10.35);
    EXPECT_EQ(AllWalkers().size(), 4u);
    RunFor(10);
    EXPECT_EQ(AllWalkers().size(), 6u);  // two waves and no more
    EXPECT_EQ(waves, 2);
    // Each spawn hands out the current walk time and then adds 5. The sum carries on across the
    // waves and ends at 2 + 6 * 5 = 32.
    EXPECT_EQ(MoveTimes(), (std::vector<float>{2, 7, 12, 17, 22, 27}));
    EXPECT_FLOAT_EQ(Spawner().enemyMoveTime, 32);
    for (engine::Transform* point : Spawner().standardSpawnPointsParent->transform().children())
        EXPECT_FLOAT_EQ(point->position().z, 22);
    EXPECT_EQ(Field(Spawner(), "_waveCounter"), 0);
}

TEST_F(SpawnerTest, EveryEmptyingOfTheRegistryAnnouncesTheFinishAndWavesGoOn) {
    defence.waveCount = 2;
    defence.enemyMoveTime = 30;
    MakeDefence();
    DefenceRecord record(*world);
    SpawnWave();
    ASSERT_EQ(Walkers().size(), 3u);
    // Keeps the handles of the first wave, since the registry shrinks as they are killed and its
    // indices would shift.
    const std::vector<engine::Handle<Enemy>> first = Walkers();
    first[0]->TakeDamage(100);
    first[1]->TakeDamage(100);
    EXPECT_EQ(record.count("finish"), 0);
    first[2]->TakeDamage(100);
    EXPECT_EQ(record.count("finish"), 1);  // waves remain all the same
    RunFor(5);
    EXPECT_EQ(Walkers().size(), 3u);  // the second wave
    KillAll();
    EXPECT_EQ(record.count("finish"), 2);
}

TEST_F(SpawnerTest, MixedBudgetsYieldOneFewerThanTheirCountAndTheRestArePlain) {
    defence.standard = false;
    defence.mix = true;
    // A budget's index is its kind: index 1 is the fast walker with 5 hit points, index 3 the vest
    // with 20. A plain walker has 10, so health tells the kinds apart below.
    defence.enemyCounts = {0, 1, 0, 3};
    // One wave spawns one walker for each point, so sixteen points give sixteen draws.
    defence.standardPoints.assign(16, glm::vec3(0, 0, 20));
    defence.enemyMoveTime = 30;
    MakeDefence();
    SpawnWave();
    std::map<int, int> byHealth;
    for (Enemy* e : AllWalkers()) ++byHealth[e->health];
    EXPECT_EQ(byHealth[5], 0);   // the fast walker's budget of 1 yields none
    EXPECT_LE(byHealth[20], 2);  // vests: at most two of three
    EXPECT_GE(byHealth[20], 1);
    EXPECT_EQ(byHealth[10] + byHealth[20], 16);
    int total = 0;
    for (int c : Spawner().enemyCounts) total += c;
    // The budgets start at a sum of 4 and each of the sixteen spawns takes one off, which leaves
    // -12.
    EXPECT_EQ(total, 4 - 16);  // every draw counts down, past zero too
}

TEST_F(SpawnerTest, FastWalkersAlternateSidesAndGetTheirOwnGrowingWalkTime) {
    defence.standard = false;
    defence.mix = true;
    // A budget of 1000 cannot run out in sixteen draws, so fast walkers stay available for the
    // whole wave.
    defence.enemyCounts = {0, 1000};
    defence.standardPoints.assign(16, glm::vec3(0, 0, 20));
    defence.cooldown = 5;
    defence.enemyMoveTime = 2;
    MakeDefence();
    SpawnWave();
    std::vector<float> xs;
    std::vector<float> fastTimes;
    for (Enemy* e : AllWalkers()) {
        if (e->health != 5) continue;
        xs.push_back(e->transform().position().x);
        fastTimes.push_back(e->moveTime);
    }
    // The number of fast walkers varies with the draw. Three are needed to see left, right and
    // left again.
    ASSERT_GE(xs.size(), 3u);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_FLOAT_EQ(xs[i], i % 2 == 0 ? -1.f : 1.f);
        // Fast walkers have a series of their own: 5, 11, 17 and so on, counted over fast walkers
        // only, whatever was spawned between them.
        EXPECT_FLOAT_EQ(fastTimes[i], 5 + 6.f * static_cast<float>(i));
    }
    // Sixteen spawns at 5.25 each add 84 to the starting 2, fast walkers included.
    EXPECT_FLOAT_EQ(Spawner().enemyMoveTime, 2 + 16 * 5.25f);  // grows for every kind
}

TEST_F(SpawnerTest, StandardModeWinsOverTheOthers) {
    defence.mix = true;
    defence.random = true;
    defence.enemyCounts = {0, 1000};
    defence.randomPoints = {{5, 0, 20}};
    MakeDefence();
    SpawnWave();
    ASSERT_EQ(AllWalkers().size(), 3u);
    for (Enemy* e : AllWalkers()) EXPECT_EQ(e->health, 10);
    // The first walker stands at a standard point; the random point would have put it near x = 5.
    EXPECT_FLOAT_EQ(AllWalkers()[0]->transform().position().x, -1);
}

TEST_F(SpawnerTest, TheRandomTrickleNeverEndsByItselfAndWinsWhenCleared) {
    defence.standard = false;
    defence.random = true;
    defence.randomPoints = {{-3, 0, 20}, {3, 0, 20}};
    defence.cooldown = 1;
    defence.enemyMoveTime = 30;
    MakeDefence();
    DefenceRecord record(*world);
    Spawner().StartWave(true);
    RunUntil(10.05);
    const std::vector<Enemy*> walkers = AllWalkers();
    // One walker comes per cooldown of a second, the first at 1 and the tenth at 10.
    EXPECT_EQ(walkers.size(), 10u);
    for (Enemy* e : walkers) {
        const glm::vec3 p = e->transform().position();
        // A walker appears up to 1 to either side of its point at x = -3 or x = 3, and its walk
        // time does not grow as it does in waves.
        EXPECT_LE(std::abs(std::abs(p.x) - 3), 1.0f);
        EXPECT_LE(p.z, 21.0f);
        EXPECT_FLOAT_EQ(e->moveTime, 30);
    }
    // The trickle does not count waves down; the counter still stands at 1 after ten spawns.
    EXPECT_EQ(Field(Spawner(), "_waveCounter"), 1);
    KillAll();
    EXPECT_EQ(record.count("finish"), 1);
    RunFor(1);
    EXPECT_EQ(Walkers().size(), 1u);
}

TEST_F(SpawnerTest, MissingRandomPointsOrBudgetsSpawnNothingAndLogOnce) {
    ExpectErrors expected("EnemySpawner: ");
    struct Case {
        bool mix, random;
        std::vector<int> counts;
        const char* error;
    };
    const Case cases[] = {
        {false, true, {}, "random mode needs children under randomSpawnPointsParent"},
        {true, false, {}, "mixed waves need at least one entry in enemyCounts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        defence.standard = false;
        defence.mix = c.mix;
        defence.random = c.random;
        defence.enemyCounts = c.counts;
        defence.waveCount = 3;
        defence.cooldown = 1;
        MakeDefence();
        Spawner().StartWave(true);
        // Six seconds cover all three waves at one second each, so an error repeated for each wave
        // would show up as more than one.
        RunFor(6);
        EXPECT_TRUE(AllWalkers().empty());
        std::vector<std::string> errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

TEST_F(SpawnerTest, ClosestLivingWalkerTiesToTheFirstSpawnedAndSkipsTheDying) {
    defence.standardPoints = {{-1, 0, 20}, {1, 0, 20}, {0, 0, 30}};
    MakeDefence();
    EXPECT_FALSE(Spawner().GetClosestEnemy({0, 0, 0}));  // empty registry
    SpawnWave();
    // Once they stand still, the positions set below hold while the distances are compared.
    Wall::levelFailEvent.raise();  // they stop where they are
    const std::vector<engine::Handle<Enemy>> w = Walkers();
    w[0]->transform().setPosition({-1, 0, 10});
    w[1]->transform().setPosition({1, 0, 10});
    // Both are equally far from the origin, so the first spawned wins; moving the asking point by
    // 0.01 to the right breaks the tie.
    EXPECT_EQ(Spawner().GetClosestEnemy({0, 0, 0}), w[0]);
    EXPECT_EQ(Spawner().GetClosestEnemy({0.01f, 0, 0}), w[1]);
    // A weapon retargeting from the dying walker's own channel never gets it back.
    engine::Handle<Enemy> retarget;
    w[0]->enemyDestroyEvent.add(w[0]->gameObject(), [&](engine::Handle<Enemy>) {
        // Asks from the very spot of the dying walker. It would win at distance 0 if it were still
        // in the registry when its channel is raised.
        retarget = Spawner().GetClosestEnemy({-1, 0, 10});
    });
    w[0]->TakeDamage(100);
    EXPECT_EQ(retarget, w[1]);
    EXPECT_EQ(Spawner().GetClosestEnemy({-1, 0, 10}), w[1]);
}

TEST_F(SpawnerTest, TheDifficultyCounterAddsWavesAndBudgets) {
    struct Case {
        int stored;  // -1: no key yet
        int waves;
        std::vector<int> counts;
        int storedAfter;
    };
    // A stored value divisible by 5 adds a fifth of itself to the waves, and an even one adds half
    // of itself to the first three budgets. So 10 gives 2 + 2 waves and budgets of 2 + 5, while
    // the fourth budget stays at 2.
    const Case cases[] = {
        {-1, 2, {2, 2, 2, 2}, 1},   // first level: runs with 0, stores 1
        {5, 3, {2, 2, 2, 2}, 6},    // a fifth: one more wave
        {10, 4, {7, 7, 7, 2}, 11},  // both
        {4, 2, {4, 4, 4, 2}, 5},    // even: two more of the first three kinds
        {3, 2, {2, 2, 2, 2}, 4},    // neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        defence.randomizer = true;
        defence.waveCount = 2;
        defence.enemyCounts = {2, 2, 2, 2};
        // The scene is prepared but not started, so the stored counter can be set before the
        // randomizer reads it in StartGame.
        PrepareDefence();
        if (c.stored >= 0)
            world->settings().setInt("RandomCounter", c.stored);
        else
            world->settings().deleteKey("RandomCounter");
        StartGame();
        const auto& spawner = Spawner();
        EXPECT_EQ(spawner.waveCount, c.waves);
        EXPECT_EQ(Field(spawner, "_waveCounter"), c.waves);
        EXPECT_EQ(spawner.enemyCounts, c.counts);
        // Starting a level writes the counter only when the key is missing. The increase below
        // then leaves one more than the value the level ran with: 1 after 0, 6 after 5.
        EXPECT_EQ(world->settings().getInt("RandomCounter"), c.stored < 0 ? 1 : c.stored);
        world->findWithTag("EnemySpawner")
            ->getComponent<EnemySpawnerRandomizer>()
            ->IncreaseRandomCounter();
        EXPECT_EQ(world->settings().getInt("RandomCounter"), c.storedAfter);
    }
}

TEST_F(SpawnerTest, ARandomizerWithFewerThanThreeBudgetsGrowsWhatThereIsAndSaysSo) {
    ExpectErrors expected("enemyCounts has 2 entries");
    defence.randomizer = true;
    defence.enemyCounts = {1, 1};
    PrepareDefence();
    world->settings().setInt("RandomCounter", 2);
    StartGame();
    // The stored 2 adds 1 to each of the two budgets that exist, and the missing third one costs a
    // single error.
    EXPECT_EQ(Spawner().enemyCounts, (std::vector<int>{2, 2}));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("enemyCounts has 2 entries, needs 3"), std::string::npos);
}

}  // namespace
