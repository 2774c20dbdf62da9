// The layer pairing matrix: which layers' colliders pair, changes of layer at run time, and solids
// on layers nobody looks at being where they are when a trigger or a query starts looking, and
// triggers meeting triggers as the layers that hold triggers come and go.
#include <gtest/gtest.h>

#include "engine/physics/physics_fixture.h"

namespace {
constexpr int kWalkers = 11, kWalls = 12, kShots = 13;

// A trigger gate on `gateLayer` with a walker standing in it on `walkerLayer`.
struct Gate {
    PhysicsScene s;
    engine::GameObject& gate;
    engine::GameObject& walker;
    Gate(int gateLayer, int walkerLayer)
        : gate(s.object("Gate", {0, 0, 0})), walker(s.walker("Walker", {0, 0, 0})) {
        gate.setLayer(gateLayer);
        walker.setLayer(walkerLayer);
        s.box(gate, {1, 1, 1}, true);
        s.record(gate, "gate");
    }
};
}  // namespace

TEST(LayerCollision, EveryLayerSeesEveryLayerUntilToldOtherwise) {
    Gate g(kWalls, kShots);
    EXPECT_TRUE(g.s.physics().layersCollide(kWalls, kShots));
    EXPECT_EQ(g.s.frame(), (Calls{"gate:Enter(Walker)"}));
}

TEST(LayerCollision, LayersThatDoNotSeeEachOtherNeverPairEitherWay) {
    for (auto [a, b] : {std::pair{kWalls, kShots}, std::pair{kShots, kWalls}}) {
        Gate g(kWalls, kShots);
        g.s.physics().setLayerCollision(a, b, false);
        EXPECT_FALSE(g.s.physics().layersCollide(kShots, kWalls));
        EXPECT_FALSE(g.s.physics().layersCollide(kWalls, kShots));
        EXPECT_TRUE(g.s.frame().empty());
        // The layer with itself and with the others is untouched.
        EXPECT_TRUE(g.s.physics().layersCollide(kWalls, kWalls));
        EXPECT_TRUE(g.s.physics().layersCollide(kWalls, kWalkers));
    }
}

TEST(LayerCollision, OutOfRangeLayersPairWithEverything) {
    Gate g(kWalls, 40);
    g.s.physics().setLayerCollision(kWalls, 40, false);  // ignored
    for (int layer = 0; layer < engine::PhysicsWorld::kLayerCount; ++layer)
        g.s.physics().setLayerCollision(kWalls, layer, layer == kWalkers);
    EXPECT_TRUE(g.s.physics().layersCollide(kWalls, 40));
    EXPECT_EQ(g.s.frame(), (Calls{"gate:Enter(Walker)"}));
}

TEST(LayerCollision, ChangingLayerEndsOrStartsTheContact) {
    Gate g(kWalls, kWalkers);
    g.s.physics().setLayerCollision(kWalls, kShots, false);
    EXPECT_EQ(g.s.frame(), (Calls{"gate:Enter(Walker)"}));
    g.walker.setLayer(kShots);
    EXPECT_EQ(g.s.frame(), (Calls{"gate:Exit(Walker)"}));
    EXPECT_TRUE(g.s.frame().empty());
    g.walker.setLayer(kWalkers);
    EXPECT_EQ(g.s.frame(), (Calls{"gate:Enter(Walker)"}));
}

namespace {
// A walker, and a gate on a layer that does not look at the walkers' layer.
struct UnwatchedWalker {
    PhysicsScene s;
    engine::GameObject& walker;
    explicit UnwatchedWalker(const glm::vec3& at) : walker(s.walker("Walker", at)) {
        walker.setLayer(kWalkers);
        s.record(walker, "walker");
        auto& gate = s.object("Gate", {0, 0, 0});
        gate.setLayer(kWalls);
        s.box(gate, {1, 1, 1}, true);
        s.physics().setLayerCollision(kWalls, kWalkers, false);
    }
};
}  // namespace

TEST(LayerCollision, UnwatchedSolidsAreFoundWhereTheyAreNow) {
    // No trigger looks at the walkers' layer while they move; then a gate and a query do.
    UnwatchedWalker u({-10, 0, 0});
    auto& [s, walker] = u;
    for (float x : {-6.f, -2.f, 0.f}) {
        walker.transform().setPosition({x, 0, 0});
        EXPECT_TRUE(s.frame().empty());
    }
    ASSERT_EQ(s.physics().OverlapSphere({0, 0, 0}, 0.1f).size(), 2u);
    EXPECT_TRUE(s.physics().OverlapSphere({-10, 0, 0}, 0.5f).empty());
    s.physics().setLayerCollision(kWalls, kWalkers, true);
    EXPECT_EQ(s.frame(), (Calls{"walker:Enter(Gate)"}));
}

TEST(LayerCollision, UnwatchedSolidsComeBackWithTheShapeTheyHaveNow) {
    // A walker grows while no trigger looks at its layer: once the gate looks, it meets the
    // walker as it is now, not as it was when the gate stopped looking.
    UnwatchedWalker u({-1.5f, 0, 0});
    auto& [s, walker] = u;
    EXPECT_TRUE(s.frame().empty());
    walker.getComponent<engine::CapsuleCollider>()->setRadius(1.2f);
    EXPECT_TRUE(s.frame().empty());
    s.physics().setLayerCollision(kWalls, kWalkers, true);
    EXPECT_EQ(s.frame(), (Calls{"walker:Enter(Gate)"}));
}

TEST(LayerCollision, TriggersMeetTriggersOnlyWhileSomeTriggerSeesThem) {
    // Shots see no shots: they meet walkers, and walls' triggers once a wall holds one.
    PhysicsScene s;
    s.physics().setLayerCollision(kShots, kShots, false);
    auto& shot = s.object("Shot", {0, 0, 0}, Body::Kinematic);
    shot.setLayer(kShots);
    s.sphere(shot, 0.3f, true);
    s.record(shot, "shot");
    s.walker("Walker", {0, 0, 0}).setLayer(kWalkers);
    EXPECT_EQ(s.frame(), (Calls{"shot:Enter(Walker)"}));

    auto& gate = s.object("Gate", {0, 0, 0});
    gate.setLayer(kWalls);
    s.box(gate, {1, 1, 1}, true);
    EXPECT_EQ(s.frame(), (Calls{"shot:Stay(Walker)", "shot:Enter(Gate)"}));
    s.physics().setLayerCollision(kWalls, kShots, false);
    EXPECT_EQ(s.frame(), (Calls{"shot:Stay(Walker)", "shot:Exit(Gate)"}));
    EXPECT_EQ(s.physics().OverlapSphere({0, 0, 0}, 0.1f).size(), 3u);

    shot.transform().setPosition({5, 0, 0});
    EXPECT_EQ(s.frame(), (Calls{"shot:Exit(Walker)"}));
    EXPECT_EQ(s.physics().OverlapSphere({5, 0, 0}, 0.1f).size(), 1u);
    EXPECT_EQ(s.physics().OverlapSphere({0, 0, 0}, 0.1f).size(), 2u);
}
