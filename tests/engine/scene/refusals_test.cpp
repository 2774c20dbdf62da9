// Bad description files are refused with one message naming the file, the JSON path and what was
// expected, and a bad scene loaded at run time leaves the running scene as it was.
#include <gtest/gtest.h>

#include "engine/probe.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/bad_fixtures.h"

using engine::AssetStore;
using engine::World;

namespace {
const std::filesystem::path kBad = std::filesystem::path(HOLDFAST_FIXTURES_DIR) / "scenes/bad";
const std::filesystem::path kDriver =
    std::filesystem::path(HOLDFAST_FIXTURES_DIR) / "scenes/driver";
}  // namespace

TEST(SceneRefusals, EachBadFileIsRefusedWithItsMessage) {
    World w(quietWorld());
    auto& store = w.system<AssetStore>();
    store.open(kBad);
    for (const BadFixture& bad : badFixtures()) {
        const std::string folder = bad.folder;
        const std::string message = folder == "scenes"      ? store.checkScene(bad.name)
                                    : folder == "templates" ? store.checkTemplate(bad.name)
                                                            : store.checkAsset(bad.name);
        for (const std::string& part : bad.says)
            EXPECT_NE(message.find(part), std::string::npos)
                << bad.name << ": \"" << message << "\" lacks \"" << part << "\"";
    }
    EXPECT_TRUE(w.roots().empty());  // checking builds nothing in the world itself
}

TEST(SceneRefusals, ABadSceneAtRunTimeIsLoggedAndTheRunningSceneStays) {
    World w(quietWorld());
    w.system<AssetStore>().open(kBad);
    w.registerScene("Running",
                    [](World& world) { world.createObject("Keep").addComponent<Probe>(); });
    ASSERT_TRUE(w.loadSceneNow("Running"));
    w.frame(0.1f);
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
    EXPECT_EQ(w.system<AssetStore>().templateObject("Broken", error), nullptr);
    EXPECT_NE(error.find("expected a bool"), std::string::npos) << error;
}

TEST(SceneRefusals, GoodFixturesAndTheProjectsAssetsPass) {
    for (const std::filesystem::path& root :
         {kDriver, std::filesystem::path(HOLDFAST_FIXTURES_DIR) / "scenes/kinds",
          std::filesystem::path(HOLDFAST_ASSETS_DIR)}) {
        World w(quietWorld());
        auto& store = w.system<AssetStore>();
        store.open(root);
        EXPECT_EQ(store.layersError(), "");
        for (const char* folder : {"scenes", "templates", "data"}) {
            if (!std::filesystem::is_directory(root / folder)) continue;
            for (const auto& e : std::filesystem::directory_iterator(root / folder)) {
                const std::string name = e.path().stem().string();
                const std::string f = folder;
                const std::string message = f == "scenes"      ? store.checkScene(name)
                                            : f == "templates" ? store.checkTemplate(name)
                                                               : store.checkAsset(name);
                EXPECT_EQ(message, "") << root << " " << folder << "/" << name;
            }
        }
    }
}
