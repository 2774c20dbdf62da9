// Bad description files are refused with one message naming the file, the JSON path and what was
// expected, and a bad scene loaded at run time leaves the running scene as it was.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/probe.h"
#include "engine/scene/asset_check.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/bad_fixtures.h"
#include "test_support/temp_dir.h"

using engine::AssetStore;
using engine::World;

namespace {
const std::filesystem::path kBad = std::filesystem::path(HOLDFAST_FIXTURES_DIR) / "scenes/bad";
const std::filesystem::path kDriver =
    std::filesystem::path(HOLDFAST_FIXTURES_DIR) / "scenes/driver";
}  // namespace

TEST(SceneRefusals, EachBadFileIsRefusedWithItsMessage) {
    World w(quietWorld());
    auto& store = w.service<AssetStore>();
    store.open(kBad);
    for (const BadFixture& bad : badFixtures()) {
        const std::string folder = bad.folder;
        // Any folder name other than these two falls through to checkAsset, so a fixture kind that
        // needs its own checker needs its own branch here.
        const std::string message = folder == "scenes"      ? store.checkScene(bad.name)
                                    : folder == "templates" ? store.checkTemplate(bad.name)
                                                            : store.checkAsset(bad.name);
        // Parts are searched for separately, so their order and the words between them may change.
        // A file wrongly accepted with an empty message fails on its first non-empty part.
        for (const std::string& part : bad.says)
            EXPECT_NE(message.find(part), std::string::npos)
                << bad.name << ": \"" << message << "\" lacks \"" << part << "\"";
    }
    EXPECT_TRUE(w.roots().empty());  // checking builds nothing in the world itself
}

TEST(SceneRefusals, ABadSceneAtRunTimeIsLoggedAndTheRunningSceneStays) {
    ExpectErrors expected("cannot load scene");
    World w(quietWorld());
    w.service<AssetStore>().open(kBad);
    w.registerScene("Running",
                    [](World& world) { world.createObject("Keep").addComponent<Probe>(); });
    ASSERT_TRUE(w.loadSceneNow("Running"));
    w.frame(0.1f);
    // Each refusal starts from the state the one before it left, so leftovers would show up as a
    // second root. None of the three names contains another, so an older log entry cannot satisfy
    // a later check.
    for (const char* bad : {"DanglingReference", "UsesBrokenTemplate", "NoSuchScene"}) {
        w.loadScene(bad);
        w.frame(0.1f);
        EXPECT_EQ(w.sceneName(), "Running") << bad;
        ASSERT_EQ(w.roots().size(), 1u) << bad;
        EXPECT_EQ(w.roots()[0]->name(), "Keep");
        EXPECT_TRUE(w.log().contains(engine::LogLevel::Error, bad));
    }
    // The refused template is not left half built for later users either.
    std::string error;
    EXPECT_EQ(w.service<AssetStore>().templateObject("Broken", error), nullptr);
    EXPECT_NE(error.find("expected a bool"), std::string::npos) << error;
}

TEST(SceneRefusals, GoodFixturesAndTheProjectsAssetsPass) {
    for (const std::filesystem::path& root :
         {kDriver, std::filesystem::path(HOLDFAST_FIXTURES_DIR) / "scenes/kinds",
          std::filesystem::path(HOLDFAST_ASSETS_DIR)}) {
        const engine::AssetCheckReport report = engine::checkAssetFolder(root);
        // A mistyped or empty folder would give no problems and pass, so at least one file must
        // have been checked.
        EXPECT_GT(report.filesChecked, 0) << root;
        EXPECT_EQ(report.problems, std::vector<std::string>{}) << root;
    }
}

TEST(SceneRefusals, OtherReadersCheckTheirOwnFolders) {
    TempDir dir;
    const auto things = dir.path() / "data/things";
    std::filesystem::create_directories(things);
    std::ofstream(things / "good.json") << R"({"size": 1})";
    std::ofstream(things / "bad.json") << R"({"size": "big"})";
    std::ofstream(things / "broken.json") << "{";
    std::ofstream(things / "notes.txt") << "not ours";
    std::ofstream(dir.path() / "data/Stray.txt") << "misplaced";
    std::filesystem::create_directories(dir.path() / "elsewhere");
    std::ofstream(dir.path() / "elsewhere/free.json") << R"({"anything": [1]})";
    // The folder is relative to the root passed to checkAssetFolder, and the check must be
    // registered before that call. What is given to fail comes back behind the file name, as
    // "data/things/bad.json: size: expected a number".
    engine::registerAssetFolderCheck("data/things", [](const engine::Json& doc) {
        if (!doc["size"].is_number()) engine::LoadContext::fail("size", "expected a number");
    });
    const engine::AssetCheckReport report = engine::checkAssetFolder(dir.path());
    // Whole vectors are compared, so the order counts as well as the wording. notes.txt draws no
    // problem inside the registered folder, while Stray.txt directly under data does. broken.json
    // holds one character, so its input ends at column 2.
    EXPECT_EQ(report.problems,
              (std::vector<std::string>{
                  "data/Stray.txt: not a .json file; the game never reads it",
                  "data/things/bad.json: size: expected a number",
                  "data/things/broken.json: line 1, column 2: not valid JSON (syntax error while "
                  "parsing object key - unexpected end of input; expected string literal)"}));
    EXPECT_EQ(report.filesChecked, 4);
}

TEST(SceneRefusals, ASceneThatHeldIsCheckedAgainOnceItsFileChanges) {
    ExpectErrors expected("cannot load scene");
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    const auto file = dir.path() / "scenes/S.json";
    const char* good = R"({"objects": [{"name": "A"}]})";
    World w(quietWorld());
    w.service<AssetStore>().open(dir.path());
    std::ofstream(file) << good;
    ASSERT_TRUE(w.loadSceneNow("S"));
    // The name changes to B along with the unknown type, so the root's name below tells the kept
    // scene from the refused one.
    std::ofstream(file) << R"({"objects": [{"name": "B", "components": [{"type": "Nothing"}]}]})";
    EXPECT_FALSE(w.loadSceneNow("S"));
    EXPECT_TRUE(w.log().contains(engine::LogLevel::Error, "Nothing"));
    ASSERT_EQ(w.roots().size(), 1u);
    EXPECT_EQ(w.roots()[0]->name(), "A");
    // The same text that loaded at first must load again: the refusal in between may not stick to
    // the scene's name.
    std::ofstream(file) << good;
    EXPECT_TRUE(w.loadSceneNow("S"));
}

TEST(SceneRefusals, WhatASceneFileHoldsFollowsTheFileAndNeedsNoBuild) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    const auto file = dir.path() / "scenes/S.json";
    World w(quietWorld());
    w.service<AssetStore>().open(dir.path());
    std::ofstream(file) << R"({"objects": [{"name": "A", "children": [
        {"name": "B", "components": [{"type": "Probe"}]}]}]})";
    struct Ask {
        const char* type;
        bool holds;
    };
    // Probe sits on the child B, so the search must go below the roots. Component is not written
    // in the file yet holds through Probe, so base types count as well. A type name that does not
    // exist gives a plain false.
    for (const Ask& ask : {Ask{"Probe", true}, Ask{"Component", true}, Ask{"DriverProbe", false},
                           Ask{"NoSuchType", false}})
        EXPECT_EQ(w.sceneHolds("S", ask.type), ask.holds) << ask.type;
    EXPECT_FALSE(w.sceneHolds("Missing", "Probe"));

    // Asked again after each change of the file: a held answer is not kept past it.
    std::ofstream(file) << R"({"objects": [{"name": "A"}]})";
    EXPECT_FALSE(w.sceneHolds("S", "Probe"));
    // A valid Probe stands before the unknown type, yet one bad component makes the answer false
    // for the whole file.
    std::ofstream(file) << R"({"objects": [{"name": "A", "components": [{"type": "Probe"},
        {"type": "Nothing"}]}]})";
    EXPECT_FALSE(w.sceneHolds("S", "Probe"));  // refused
    // The root is renamed to C so that the load at the end proves it built this last version of
    // the file.
    std::ofstream(file) << R"({"objects": [{"name": "C", "components": [{"type": "Probe"}]}]})";
    EXPECT_TRUE(w.sceneHolds("S", "Probe"));
    EXPECT_TRUE(w.roots().empty());  // nothing was built in the world itself
    ASSERT_TRUE(w.loadSceneNow("S"));
    EXPECT_EQ(w.roots().at(0)->name(), "C");
}
