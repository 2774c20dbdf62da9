// The game state and its save files: fresh starts, round trips through the real files, bad files,
// and the singleton's lookups.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/probe.h"
#include "flow/GameManager.h"
#include "flow/NrbfCodec.h"
#include "flow/Resource.h"
#include "flow/SaveFileIo.h"
#include "flow/SaveLoadSystem.h"
#include "test_support/temp_dir.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::LogLevel;
using engine::World;
using Tovik::Common::GameManager;
using Tovik::Common::GridData;
using Tovik::Common::ManagedDictionary;
using Tovik::Common::NrbfCodec;
using Tovik::Common::Resource;
using Tovik::Common::SaveLoadSystem;

// Points the world's data folder at the temporary directory, so that saves land there. Callers
// declare the directory before the world, which makes it outlive the world.
engine::WorldOptions In(const TempDir& dir) {
    engine::WorldOptions o = quietWorld();
    o.dataFolder = dir.path();
    return o;
}

// A starting scene with the game state and one counter per amount.
void RegisterStart(World& world, std::vector<float> amounts, std::vector<float> prices = {}) {
    // Both vectors are captured by value because the scene function runs later, at the load, when
    // the parameters are gone.
    world.registerScene("Start", [amounts, prices](World& w) {
        GameObject& object = w.createObject("GameState");
        auto& game = object.addComponent<GameManager>();
        game.firstLevel = "Level1";
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            GameObject& counter =
                w.createObject("Resource" + std::to_string(i), &object.transform());
            auto& resource = counter.addComponent<Resource>();
            resource.totalAmount = amounts[i];
            // The position in this list is the id that GetResource and IncreaseResource take, so
            // amounts[i] belongs to resource i.
            game.resources.emplace_back(&resource);
        }
        // A new list is made at each load, so prices changed through one game state do not leak
        // into the next.
        game.prices = std::make_shared<Tovik::Common::ManagedList>(prices);
    });
}

std::size_t Count(const World& world, LogLevel level) {
    std::size_t n = 0;
    // Adds 1 for a line of exactly this level: errors are not counted among the warnings.
    for (const auto& line : const_cast<World&>(world).log().lines()) n += line.level == level;
    return n;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Binary mode keeps the bytes from being translated on the way. An empty vector still creates
    // the file, with length 0, which the "empty" case depends on.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TEST(GameState, FreshStartWarnsAndStartsAtTheFirstLevel) {
    TempDir dir;
    World world(In(dir));
    RegisterStart(world, {100, 7});
    ASSERT_TRUE(world.loadSceneNow("Start"));
    world.frame(0.02f);  // the game state loads once before its first frame
    GameManager& game = GameManager::Instance();
    EXPECT_EQ(game.currentLevel, "Level1");
    EXPECT_EQ(game.playCounter, 1);
    EXPECT_EQ(game.progressStartLevel, 1);
    EXPECT_EQ(game.progressEndLevel, 1);
    EXPECT_EQ(game.GetResource(0), 100);
    EXPECT_EQ(game.GetResource(1), 7);
    // The text is compared whole, so the folder follows "in" directly, with no space between.
    const std::string expected = "Save file not found in" + dir.path().string() + "/manager.tovik";
    ASSERT_EQ(Count(world, LogLevel::Warning), 1u);
    EXPECT_EQ(world.log().lines().back().text, expected);
    EXPECT_EQ(Count(world, LogLevel::Error), 0u);
}

TEST(GameState, SaveAndLoadRoundTripThroughTheFile) {
    TempDir dir;
    {
        // This world is gone before the second one is made, so whatever the second one knows about
        // the first run must have come through the file.
        World world(In(dir));
        RegisterStart(world, {100, 7}, {10, 20});
        ASSERT_TRUE(world.loadSceneNow("Start"));
        world.frame(0.02f);
        GameManager& game = GameManager::Instance();
        game.SetLevel("Level3");
        game.IncreasePlayCount();
        game.IncreaseResource(0, -100);  // a saved 0 must still override the scene's 100
        // Makes 12 here, yet the second world must show the scene's 7 again.
        game.IncreaseResource(1, 5);
        game.prices->Set(1, 26.5f);  // the shop raises prices in the game state's own list
        game.progressStartLevel = 4;
        game.progressEndLevel = 9;
        game.SaveGame();
    }
    World world(In(dir));
    RegisterStart(world, {100, 7}, {10, 20});
    ASSERT_TRUE(world.loadSceneNow("Start"));
    world.frame(0.02f);
    GameManager& game = GameManager::Instance();
    // The first load took place in the frame above. Holding the old list keeps it alive, so the
    // new one cannot reuse its address and the pointer comparison below means something.
    auto listBefore = game.prices;
    game.LoadGame();                     // loading twice gives the state of loading once
    EXPECT_NE(game.prices, listBefore);  // the loaded list replaces the one held
    EXPECT_EQ(game.currentLevel, "Level3");
    // The fresh start's 1 plus the single increase: neither load counts as a play.
    EXPECT_EQ(game.playCounter, 2);
    EXPECT_EQ(game.GetResource(0), 0);
    EXPECT_EQ(game.GetResource(1), 7);  // only counter 0 is saved
    EXPECT_EQ(game.progressStartLevel, 4);
    EXPECT_EQ(game.progressEndLevel, 9);
    ASSERT_EQ(game.prices->Count(), 2u);
    EXPECT_EQ((*game.prices)[0], 10);
    EXPECT_EQ((*game.prices)[1], 26.5f);
    EXPECT_EQ(Count(world, LogLevel::Warning), 0u);
    EXPECT_EQ(Count(world, LogLevel::Error), 0u);
}

TEST(GameState, TheFileHoldsExactlyTheCodecsRecord) {
    TempDir dir;
    World world(In(dir));
    RegisterStart(world, {12.5f}, {3});
    ASSERT_TRUE(world.loadSceneNow("Start"));
    world.frame(0.02f);
    GameManager& game = GameManager::Instance();
    game.SaveGame();
    // The record is filled in by hand with what a fresh start gives: first level, play counter 1
    // and progress 1 to 1, together with the scene's amount and prices.
    Tovik::Common::PlayerData expected;
    expected.level = "Level1";
    expected.resource = 12.5f;
    expected.playCounter = 1;
    expected.progressStartLevel = 1;
    expected.progressEndLevel = 1;
    expected.prices = game.prices;
    auto file = Tovik::Common::SaveFileIo::ReadFile((dir.path() / "manager.tovik").string());
    ASSERT_EQ(file.status, Tovik::Common::SaveFileIo::ReadStatus::Ok);
    // Compares byte for byte, so the save may add nothing around the codec's output.
    EXPECT_EQ(file.bytes, NrbfCodec::WritePlayerData(expected));
}

TEST(GameState, BadFilesAreTreatedAsNoFile) {
    ExpectErrors expected("manager.tovik: at byte");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t errors;
    };
    const std::vector<Case> cases = {
        {"garbage", {1, 2, 3, 4, 5}, 1},
        {"empty", {}, 1},
        // A sound file of the other record: no file, and nothing logged.
        {"grid record", NrbfCodec::WriteGridData(GridData(std::make_shared<ManagedDictionary>())),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The file has to be there before the first frame, since that is when the game state loads
        // it.
        WriteBytes(dir.path() / "manager.tovik", c.bytes);
        World world(In(dir));
        RegisterStart(world, {40});
        ASSERT_TRUE(world.loadSceneNow("Start"));
        world.frame(0.02f);
        GameManager& game = GameManager::Instance();
        EXPECT_EQ(game.currentLevel, "Level1");
        EXPECT_EQ(game.progressStartLevel, 1);
        // The scene's own amount stands: a rejected file leaves the counters alone.
        EXPECT_EQ(game.GetResource(0), 40);
        EXPECT_EQ(Count(world, LogLevel::Error), c.errors);
        // The "not found" warning is kept for a file that is missing; these are present but
        // unusable.
        EXPECT_EQ(Count(world, LogLevel::Warning), 0u);
    }
}

TEST(GameState, GridFileRoundTripsEmptyAndFilled) {
    TempDir dir;
    // No scene is needed here. The save functions take no world, but the file goes to this world's
    // data folder, so the world must exist before the first call.
    World world(In(dir));
    auto grid = std::make_shared<ManagedDictionary>();
    SaveLoadSystem::SaveGrid(grid);
    auto empty = SaveLoadSystem::LoadGrid();
    ASSERT_TRUE(empty.has_value());  // an empty dictionary, not none
    EXPECT_EQ(empty->currentGrid->Count(), 0u);

    grid->Add(0, 2);
    grid->Add(5, 1);
    // Replaces the 2 stored under key 0, so the saved grid is 0 to 3 and 5 to 1.
    grid->Set(0, 3);
    SaveLoadSystem::SaveGrid(grid);
    auto filled = SaveLoadSystem::LoadGrid();
    ASSERT_TRUE(filled.has_value());
    // Both pointers are dereferenced to compare contents; the loaded dictionary is a different
    // object.
    EXPECT_EQ(*filled->currentGrid, *grid);
    // Checked before the file is removed, because the load after that logs a warning.
    EXPECT_EQ(Count(world, LogLevel::Warning), 0u);

    std::filesystem::remove(dir.path() / "grid.tovik");
    EXPECT_FALSE(SaveLoadSystem::LoadGrid().has_value());
    EXPECT_EQ(world.log().lines().back().text,
              "Save file not found in" + dir.path().string() + "/grid.tovik");
}

TEST(GameState, AFileThatCannotBeOpenedIsAnErrorBothWays) {
    ExpectErrors expected("manager.tovik");
    TempDir dir;
    // A folder where the save should be: it can be neither read nor replaced.
    std::filesystem::create_directory(dir.path() / "manager.tovik");
    World world(In(dir));
    RegisterStart(world, {5});
    ASSERT_TRUE(world.loadSceneNow("Start"));
    world.frame(0.02f);
    GameManager& game = GameManager::Instance();
    EXPECT_EQ(game.currentLevel, "Level1");  // as if there were no file
    // The failed load logs one error and the failed save below brings the total to two.
    EXPECT_EQ(Count(world, LogLevel::Error), 1u);
    EXPECT_EQ(Count(world, LogLevel::Warning), 0u);
    game.SaveGame();
    EXPECT_EQ(Count(world, LogLevel::Error), 2u);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "manager.tovik"));
}

TEST(GameState, ResourceIdsOutsideTheCountersChangeNothing) {
    ExpectErrors expected("no resource counter");
    TempDir dir;
    World world(In(dir));
    RegisterStart(world, {5, 6});
    ASSERT_TRUE(world.loadSceneNow("Start"));
    GameManager& game = GameManager::Instance();
    // One id below the range, one just past the last of the two counters, and one far outside.
    for (int id : {-1, 2, 40}) {
        game.IncreaseResource(id, 3);
        EXPECT_EQ(game.GetResource(id), 0);
    }
    EXPECT_EQ(game.resources.size(), 2u);  // never grown
    EXPECT_EQ(game.GetResource(0), 5);
    EXPECT_EQ(game.GetResource(1), 6);
    // Three ids with two calls each: the increase and the lookup both log an error.
    EXPECT_EQ(Count(world, LogLevel::Error), 6u);
}

TEST(Singleton, InstanceMadeOnDemandIsNamedAfterTheTypeAndSurvivesLoads) {
    TempDir dir;
    World world(In(dir));
    world.registerScene("A", [](World& w) { w.createObject("Thing"); });
    world.registerScene("B", [](World& w) { w.createObject("Other"); });
    ASSERT_TRUE(world.loadSceneNow("A"));
    // Neither scene holds a game state, so this call has to create one.
    GameManager& made = GameManager::Instance();
    EXPECT_EQ(made.gameObject().name(), "GameManager");
    EXPECT_TRUE(made.gameObject().survivesLoads());
    world.loadScene("B");
    // The load asked for by loadScene is carried out by running a frame, unlike loadSceneNow.
    world.frame(0.02f);
    // The same address and a still active component show that the object was kept through the
    // load.
    EXPECT_EQ(&GameManager::Instance(), &made);
    EXPECT_TRUE(made.isActiveAndEnabled());
}

TEST(Singleton, ASecondGameStateDestroysItselfAndTheFirstKeepsItsValues) {
    TempDir dir;
    World world(In(dir));
    RegisterStart(world, {1});
    world.registerScene("Level1", [](World& w) {
        GameObject& dup = w.createObject("Duplicate");
        dup.addComponent<GameManager>().playCounter = 42;
        w.createObject("Ground");
    });
    ASSERT_TRUE(world.loadSceneNow("Start"));
    world.frame(0.02f);
    GameManager& first = GameManager::Instance();
    // 5 differs from the fresh start's 1 and the duplicate's 42, so a reset and an overwrite would
    // both show.
    first.playCounter = 5;
    world.loadScene("Level1");
    world.frame(0.02f);
    // By the end of the second frame both the load and the duplicate's removal must be complete.
    world.frame(0.02f);
    EXPECT_EQ(&GameManager::Instance(), &first);
    EXPECT_EQ(first.playCounter, 5);
    EXPECT_EQ(world.findObjectsOfType<GameManager>().size(), 1u);
    for (GameObject* root : world.roots()) EXPECT_NE(root->name(), "Duplicate");
}

TEST(Singleton, LookupFindsThePlacedObjectAfterTheRegisteredOneIsGone) {
    TempDir dir;
    World world(In(dir));
    RegisterStart(world, {1});
    ASSERT_TRUE(world.loadSceneNow("Start"));
    GameManager& first = GameManager::Instance();
    // The placed object's name, not "GameManager", shows that the lookup found it and did not make
    // one.
    EXPECT_EQ(first.gameObject().name(), "GameState");
    world.destroy(first.gameObject());
    // The frame lets the destruction finish before another game state is added.
    world.frame(0.02f);
    GameObject& spare = world.createObject("Spare");
    // A component added later wakes as a duplicate only if one is registered; none is now.
    GameManager& second = spare.addComponent<GameManager>();
    EXPECT_EQ(&GameManager::Instance(), &second);
}

}  // namespace
