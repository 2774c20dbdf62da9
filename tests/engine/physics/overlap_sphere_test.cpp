// Overlap queries and how colliders follow their object's transform.
#include <gtest/gtest.h>

#include "engine/physics/physics_fixture.h"

namespace {
// Turns hits into "object/collider type" strings in the order the query gave them, so a comparison
// checks order and duplicates as well. The handles are dereferenced here, so call it while the
// colliders are still alive.
std::vector<std::string> names(const std::vector<engine::Handle<engine::Collider>>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h->gameObject().name() + "/" + h->typeInfo().name);
    return out;
}
}  // namespace

TEST(OverlapSphere, FindsEachEnabledColliderOnceInCreationOrder) {
    PhysicsScene s;
    auto& walker = s.walker("Walker", {0, 0, 0});
    // Head is a child object with a collider of its own. It shows that hits are listed per
    // collider and not merged under the walker at the top.
    auto& head = s.world.createObject("Head", &walker.transform());
    head.transform().setLocalPosition({0, 0.6f, 0});
    s.sphere(head, 0.2f, false);
    auto& zone = s.object("Zone", {0.5f, 0, 0});
    s.sphere(zone, 0.3f, true);
    auto& off = s.object("Off", {0, 0, 0.3f});
    // Lies well within the query sphere, so being disabled is the one thing that keeps it out of
    // the results.
    s.sphere(off, 0.3f, false).setEnabled(false);
    auto& far = s.object("Far", {10, 0, 0});
    s.sphere(far, 0.3f, false);
    s.frame();

    auto& physics = s.physics();
    // A walker with two colliders is found twice: a blast damages it once per collider.
    EXPECT_EQ(names(physics.OverlapSphere({0, 0, 0}, 1)),
              (std::vector<std::string>{"Walker/CapsuleCollider", "Head/SphereCollider",
                                        "Zone/SphereCollider"}));
    // Zone is the one trigger here, so it alone drops out of the next result while the two solids
    // stay in order.
    physics.setQueriesHitTriggers(false);
    EXPECT_EQ(names(physics.OverlapSphere({0, 0, 0}, 1)),
              (std::vector<std::string>{"Walker/CapsuleCollider", "Head/SphereCollider"}));
    physics.setQueriesHitTriggers(true);
    // This query covers x from 4 to 6 on the axis. Zone ends at 0.8 and Far begins at 9.7, so it
    // falls in the gap between them.
    EXPECT_TRUE(physics.OverlapSphere({5, 0, 0}, 1).empty());
}

TEST(OverlapSphere, SeesCollidersWhereTheyAreNowBetweenSteps) {
    PhysicsScene s;
    auto& walker = s.walker("Walker", {0, 0, 0});
    s.frame();
    // No frame runs after this move, so the queries below must take the position from the
    // transform and not from the last physics step. Both ends are checked: the old place is empty
    // and the new one is filled.
    walker.transform().setPosition({3, 0, 0});
    EXPECT_TRUE(s.physics().OverlapSphere({0, 0, 0}, 0.5f).empty());
    EXPECT_EQ(s.physics().OverlapSphere({3, 0, 0}, 0.5f).size(), 1u);
    // One made since the last step counts too.
    s.sphere(s.object("New", {-3, 0, 0}), 0.5f, false);
    // The collider was added without any frame after it, so the query itself has to take in
    // newcomers.
    EXPECT_EQ(s.physics().OverlapSphere({-3, 0, 0}, 0.1f).size(), 1u);
}

namespace {
// Selects the collider that addCollider builds, and with it how the three numbers in
// FollowCase::size are read.
enum class Shape { Sphere, Box, Capsule };
struct FollowCase {
    const char* name;
    Shape shape;
    glm::vec3 size;  // sphere: radius in x; box: size; capsule: radius, height, direction
    glm::vec3 center, position, euler, scale, parentScale;
    glm::vec3 inside, outside;  // world points just inside and just outside the volume
};
// The case's collider on `o`, not a trigger, at the case's centre.
engine::Collider& addCollider(PhysicsScene& s, engine::GameObject& o, const FollowCase& c) {
    engine::Collider* collider = nullptr;
    switch (c.shape) {
        case Shape::Sphere:
            collider = &s.sphere(o, c.size.x, false);
            break;
        case Shape::Box:
            collider = &s.box(o, c.size, false);
            break;
        case Shape::Capsule: {
            auto& cap = o.addComponent<engine::CapsuleCollider>();
            cap.setRadius(c.size.x);
            cap.setHeight(c.size.y);
            // The axis number travels in a float field of the size vector and is turned back into
            // an integer here; 2 lays the capsule along z.
            cap.setDirection(static_cast<int>(c.size.z));
            collider = &cap;
            break;
        }
    }
    // The centre is in the object's own space, so scale moves it too. In SphereOffCentre a centre
    // at y = 2 under scale 2 lands at 4 with radius 1, covering 3 to 5: 4.9 is inside and 1.5 is
    // outside.
    collider->setCenter(c.center);
    return *collider;
}
}  // namespace

class ColliderFollowsTransform : public ::testing::TestWithParam<FollowCase> {};

// Here the transform is complete before the collider is added, so the volume is built once from
// its final placement. The next test reaches the same end state in steps, and both must give the
// same answers.
TEST_P(ColliderFollowsTransform, VolumeIsPlacedTurnedAndScaled) {
    const FollowCase& c = GetParam();
    PhysicsScene s;
    auto& parent = s.object("Parent", {0, 0, 0});
    parent.transform().setLocalScale(c.parentScale);
    auto& o = s.world.createObject("Shape", &parent.transform());
    // Position and angles are set in world space while scale is local, so the parent's scale
    // multiplies with the object's own but does not shift the point the case names.
    o.transform().setPosition(c.position);
    o.transform().setEulerAngles(c.euler);
    o.transform().setLocalScale(c.scale);
    addCollider(s, o, c);
    s.frame();
    EXPECT_EQ(s.physics().OverlapSphere(c.inside, 0.01f).size(), 1u) << "inside";
    EXPECT_TRUE(s.physics().OverlapSphere(c.outside, 0.01f).empty()) << "outside";
}

// Built upright and unscaled and moved once first, then turned and scaled (the parent too): the
// volume must not keep the shape of the plain moves.
TEST_P(ColliderFollowsTransform, VolumeIsTurnedAndScaledAfterMoves) {
    const FollowCase& c = GetParam();
    PhysicsScene s;
    auto& parent = s.object("Parent", {0, 0, 0});
    auto& o = s.world.createObject("Shape", &parent.transform());
    // The collider is added while the object is still upright and unscaled, so each later change
    // has to update an existing volume.
    engine::Collider& collider = addCollider(s, o, c);
    collider.setTrigger(true);  // kept up to date at every step, not only when asked
    s.frame();
    // A step is taken after this shift of 1 along x, so the volume has been through a pure move
    // before any turn or scale arrives.
    o.transform().setPosition(c.position + glm::vec3(1, 0, 0));
    s.frame();
    o.transform().setEulerAngles(c.euler);
    o.transform().setLocalScale(c.scale);
    // Stepping here separates the object's own turn and scale from the parent's scale, which
    // reaches the collider without its object being touched.
    s.frame();
    parent.transform().setLocalScale(c.parentScale);
    // Must follow the parent's scaling, which also moves the child. In BoxUnderScaledParent the
    // box stands at x = 1, the parent's factor 3 carries it to 3, and this line brings it to the 0
    // the case expects.
    o.transform().setPosition(c.position);
    s.frame();
    // The collider is a trigger in this test, so the count of 1 relies on queries hitting
    // triggers, which the scene has not switched off.
    EXPECT_EQ(s.physics().OverlapSphere(c.inside, 0.01f).size(), 1u) << "inside";
    EXPECT_TRUE(s.physics().OverlapSphere(c.outside, 0.01f).empty()) << "outside";
}

// The scale fields need ones spelled out: the empty braces used for centre, position and angles
// give zeros, which as a scale would flatten the volume to a point.
constexpr glm::vec3 kOne{1, 1, 1};

// Each case runs through both tests above, under the name in its first field, which must be unique
// and usable in a test name. The points follow from half sizes: BoxTurned is 4 long, so it reaches
// 2 along z but 0.5 along x; BoxUnderScaledParent reaches 0.5 * 3 = 1.5. CapsuleAlongZ has a
// height of 4 with the caps counted in, so it ends at z = 2 and 1.9 is inside. CapsuleScaledAcross
// doubles its radius of 0.5 to 1, which puts 0.9 inside and 1.1 outside.
INSTANTIATE_TEST_SUITE_P(Cases, ColliderFollowsTransform,
                         ::testing::Values(FollowCase{"SphereMoved",
                                                      Shape::Sphere,
                                                      {0.5f, 0, 0},
                                                      {},
                                                      {5, 1, 0},
                                                      {},
                                                      kOne,
                                                      kOne,
                                                      {5.45f, 1, 0},
                                                      {5.6f, 1, 0}},
                                           // A sphere takes the largest axis of the scale.
                                           FollowCase{"SphereScaled",
                                                      Shape::Sphere,
                                                      {0.5f, 0, 0},
                                                      {},
                                                      {},
                                                      {},
                                                      {1, 3, 1},
                                                      kOne,
                                                      {1.4f, 0, 0},
                                                      {1.6f, 0, 0}},
                                           FollowCase{"SphereOffCentre",
                                                      Shape::Sphere,
                                                      {0.5f, 0, 0},
                                                      {0, 2, 0},
                                                      {},
                                                      {},
                                                      {2, 2, 2},
                                                      kOne,
                                                      {0, 4.9f, 0},
                                                      {0, 1.5f, 0}},
                                           // Long along local x, turned to lie along world z.
                                           FollowCase{"BoxTurned",
                                                      Shape::Box,
                                                      {4, 1, 1},
                                                      {},
                                                      {},
                                                      {0, 90, 0},
                                                      kOne,
                                                      kOne,
                                                      {0, 0, 1.9f},
                                                      {1.9f, 0, 0}},
                                           FollowCase{"BoxUnderScaledParent",
                                                      Shape::Box,
                                                      {1, 1, 1},
                                                      {},
                                                      {},
                                                      {},
                                                      kOne,
                                                      {3, 1, 1},
                                                      {1.4f, 0, 0},
                                                      {1.6f, 0, 0}},
                                           FollowCase{"CapsuleAlongZ",
                                                      Shape::Capsule,
                                                      {0.5f, 4, 2},
                                                      {},
                                                      {},
                                                      {},
                                                      kOne,
                                                      kOne,
                                                      {0, 0, 1.9f},
                                                      {0, 1.9f, 0}},
                                           // A height below twice the radius is a sphere.
                                           FollowCase{"ShortCapsule",
                                                      Shape::Capsule,
                                                      {0.5f, 0.2f, 1},
                                                      {},
                                                      {},
                                                      {},
                                                      kOne,
                                                      kOne,
                                                      {0, 0.45f, 0},
                                                      {0, 0.6f, 0}},
                                           FollowCase{"CapsuleScaledAcross",
                                                      Shape::Capsule,
                                                      {0.5f, 2, 1},
                                                      {},
                                                      {},
                                                      {},
                                                      {2, 1, 1},
                                                      kOne,
                                                      {0.9f, 0, 0},
                                                      {1.1f, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OverlapSphere, ColliderFieldsChangedAtRunTimeApply) {
    PhysicsScene s;
    auto& o = s.object("Zone", {0, 0, 0});
    auto& sphere = s.sphere(o, 0.5f, false);
    s.frame();
    // Confirms the point is empty at radius 0.5, so the hit below can come only from the new
    // radius.
    EXPECT_TRUE(s.physics().OverlapSphere({1.5f, 0, 0}, 0.01f).empty());
    // No frame follows, so the query must notice the changed field by itself: a radius of 2 now
    // covers x = 1.5.
    sphere.setRadius(2);
    EXPECT_EQ(s.physics().OverlapSphere({1.5f, 0, 0}, 0.01f).size(), 1u);
    sphere.setTrigger(true);
    // Neither change is enough alone: a solid would still be hit with this off, and a trigger
    // would be hit with it on. The empty result shows that the run-time switch to trigger took
    // effect.
    s.physics().setQueriesHitTriggers(false);
    EXPECT_TRUE(s.physics().OverlapSphere({1.5f, 0, 0}, 0.01f).empty());
}
