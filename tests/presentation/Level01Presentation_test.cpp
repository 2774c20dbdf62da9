// Level01's presentation as the scene wires it: the camera rig driving the view, emojis over the
// soldiers on a win and a loss with the view easing back, and scenery that a seed reproduces.
#include <gtest/gtest.h>

#include "core/EnemySpawnerChannels.h"
#include "core/WallChannels.h"
#include "defence/Wall.h"
#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/object_path.h"
#include "engine/probe.h"
#include "engine/render/particle_system.h"
#include "engine/scene/asset_store.h"
#include "flow/LevelManager.h"
#include "presentation/EmojiManager.h"
#include "presentation/RandomGenerator.h"

using engine::World;

namespace {

constexpr float kDt = 1.f / 60;

struct Level01 {
    // The level alone runs on a bare game state with no data folder, which it reports.
    ExpectErrors noCounters{"resource counter"};
    ExpectErrors noDataFolder{"no data folder"};
    World w;
    explicit Level01(std::uint64_t seed = 1) : w(options(seed)) {
        w.service<engine::AssetStore>().open(HOLDFAST_ASSETS_DIR);
        EXPECT_TRUE(w.loadSceneNow("Level01"));
        run(0.5f);
    }
    static engine::WorldOptions options(std::uint64_t seed) {
        engine::WorldOptions o = quietWorld();
        o.seed = seed;
        return o;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) w.frame(kDt);
    }
    float fov() { return engine::Camera::main(w)->fieldOfView; }
    // How often each emoji mood has played over the soldiers, by mood; a soldier not bought yet
    // is inactive, and so are his emojis.
    std::map<std::string, int> emojis() {
        std::map<std::string, int> out;
        for (auto* m : w.findObjectsOfType<Tovik::Common::EmojiManager>())
            for (auto [mood, p] : {std::pair{"happy", m->happy},
                                   {"derp", m->derp},
                                   {"cool", m->cool},
                                   {"disappointed", m->disappointed}})
                out[mood] += p ? p->playCount() : 0;
        return out;
    }
};

}  // namespace

TEST(Level01Presentation, TheRigDrivesTheViewWidensItWithEachWaveAndEasesBackOnAWinOrALoss) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        Level01 level;
        ASSERT_TRUE(engine::VirtualCamera::active(level.w));
        EXPECT_FLOAT_EQ(level.fov(), 60);
        level.w.findObjectOfType<Tovik::Common::LevelManager>()->StartLevel();
        level.run(3);
        EXPECT_FLOAT_EQ(level.fov(), 60);
        level.run(5);  // the first wave has started: the view widens as the waves grow
        EXPECT_FLOAT_EQ(level.fov(), 62);
        EXPECT_EQ(level.emojis(),
                  (std::map<std::string, int>{
                      {"cool", 0}, {"derp", 0}, {"disappointed", 0}, {"happy", 0}}));
        if (win)
            EnemySpawnerChannels::finishLevelEvent.raise();
        else
            WallChannels::levelFailEvent.raise();
        level.run(1.5f);
        EXPECT_FLOAT_EQ(level.fov(), 60);
        const std::string mood = win ? "happy" : "disappointed";
        for (const auto& [name, plays] : level.emojis())
            EXPECT_EQ(plays, name == mood ? 1 : 0) << name;  // over the one soldier standing
    }
}

TEST(Level01Presentation, AWallHitShakesTheViewItsFallHarderAndTheViewComesBackToRest) {
    Level01 level;
    engine::Transform& view = engine::Camera::main(level.w)->transform();
    const glm::vec3 rest = view.position();
    Wall* wood = nullptr;
    for (Wall* w : level.w.findObjectsOfType<Wall>())
        if (w->gameObject().name() == "WoodWall") wood = w;
    ASSERT_NE(wood, nullptr);
    auto farthest = [&](Channel<>& hook, float seconds) {
        hook.raise();
        float most = 0;
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            level.w.frame(kDt);
            most = std::max(most, glm::length(view.position() - rest));
        }
        level.run(0.3f);
        EXPECT_LT(glm::length(view.position() - rest), 1e-4f);
        return most;
    };
    const float hit = farthest(wood->enterEvent, 0.25f);
    const float fall = farthest(wood->fallEvent, 0.5f);
    EXPECT_GT(hit, 0.01f);
    EXPECT_GT(fall, hit);
    EXPECT_TRUE(engine::VirtualCamera::active(level.w));  // the rig still drives the view
}

TEST(Level01Presentation, ScenerySpotsEachGrowOnePropTheSameForTheSameSeed) {
    auto props = [](std::uint64_t seed) {
        Level01 level(seed);
        std::vector<std::string> names;
        for (engine::GameObject* root : level.w.roots())
            for (const char* kind : {"Tree", "Rock", "Bush", "Fence"})
                if (root->name() == kind) names.push_back(root->name());
        EXPECT_EQ(names.size(), level.w.findObjectsOfType<RandomGenerator>().size());
        return names;
    };
    const auto first = props(3);
    EXPECT_EQ(first.size(), 14u);
    EXPECT_EQ(first, props(3));
}
