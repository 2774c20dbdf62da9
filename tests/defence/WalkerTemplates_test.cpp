// Walker templates: the checker refuses one that lacks what a walker takes from it, and the
// game's four kinds are complete and told apart by hit points, colour and size.
#include <gtest/gtest.h>

#include <set>

#include "defence/Enemy.h"
#include "engine/probe.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/asset_check.h"
#include "engine/scene/asset_store.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace {

TEST(WalkerTemplates, ATemplateMissingAWalkersPartsIsRefusedWithWhatIsMissing) {
    // Checks a whole folder of deliberately incomplete templates. Adding a file there can change
    // the number and order of the problems expected below.
    const auto report =
        engine::checkAssetFolder(std::filesystem::path(HOLDFAST_FIXTURES_DIR) / "defence" / "bad");
    // This must stop the test on a mismatch, because the next checks index into the list.
    ASSERT_EQ(report.problems.size(), 2u);
    // The full text is compared, so everything one template lacks has to be joined into a single
    // problem, in this order.
    EXPECT_EQ(report.problems[0],
              "templates/BareWalker.json: template:BareWalker: Enemy: needs a Rigidbody, a "
              "PunchScale, a SkinnedMeshRenderer (the body) on it or below, the animator state "
              "\"Zombie Run\", the animator trigger \"death0\", the animator trigger \"death1\"");
    // Without an Animator only that is reported; the missing state and triggers are not listed as
    // well.
    EXPECT_EQ(report.problems[1],
              "templates/NoModel.json: template:NoModel: Enemy: needs an Animator (the model) on "
              "it or below");
}

TEST(WalkerTemplates, TheFourKindsAreCompleteAndToldApart) {
    engine::World world(quietWorld());
    // The store has to be opened before findTemplate can return the game's own templates.
    world.service<engine::AssetStore>().open(HOLDFAST_ASSETS_DIR);
    std::set<int> healths;
    std::set<float> sizes;
    std::set<std::tuple<float, float, float>> colours;
    for (const char* name : {"Walker", "FastWalker", "BigWalker", "VestWalker"}) {
        SCOPED_TRACE(name);
        engine::GameObject* t = world.findTemplate(name);
        ASSERT_NE(t, nullptr);
        const Enemy* e = t->getComponent<Enemy>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Lacking(), "");
        // The same layer number as kEnemyLayer in the defence fixture, which the walls there react
        // to.
        EXPECT_EQ(t->layer(), 11);
        healths.insert(e->health);
        sizes.insert(t->transform().localScale().x);
        const engine::Color c =
            t->getComponentInChildren<engine::SkinnedMeshRenderer>(true)->renderColor();
        colours.insert({c.r, c.g, c.b});
    }
    // A set drops duplicates, so four entries mean that no two kinds share a value; two kinds with
    // equal hit points would leave 3.
    EXPECT_EQ(healths.size(), 4u);
    EXPECT_EQ(sizes.size(), 4u);
    EXPECT_EQ(colours.size(), 4u);
}

}  // namespace
