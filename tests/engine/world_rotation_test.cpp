// A transform's world rotation stays the product of its chain after any change above it, a point
// brought into its space goes through the inverse of its present matrix, and the place of a
// moved child is the one its matrix gives.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/probe.h"

using engine::GameObject;
using engine::Transform;
using engine::World;

namespace {

glm::quat turn(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// The world rotation worked out afresh from the local rotations, root first.
glm::quat fromChain(const Transform& t) {
    return t.parent() ? glm::normalize(fromChain(*t.parent()) * t.localRotation())
                      : t.localRotation();
}

void expectSame(const glm::quat& a, const glm::quat& b) {
    EXPECT_EQ(a.w, b.w);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

// What the transform remembers of its world pose, against what its chain makes of it now.
void expectFresh(const Transform& t) {
    expectSame(t.rotation(), fromChain(t));
    const glm::vec3 p(0.5f, -2, 7);
    const glm::vec3 local = t.inverseTransformPoint(p);
    const glm::vec3 fresh(glm::inverse(t.localToWorld()) * glm::vec4(p, 1));
    EXPECT_EQ(local.x, fresh.x);
    EXPECT_EQ(local.y, fresh.y);
    EXPECT_EQ(local.z, fresh.z);
}

}  // namespace

TEST(WorldRotation, FollowsEveryChangeAboveAfterBeingAsked) {
    struct Tree {
        Transform* root;
        Transform* mid;
        Transform* leaf;
        Transform* other;
    };
    const std::vector<std::pair<const char*, std::function<void(Tree&)>>> changes = {
        {"root turns",
         [](Tree& t) {
             t.root->setLocalRotation(turn(40, {0, 1, 0}));
         }},
        {"mid turns",
         [](Tree& t) {
             t.mid->setRotation(turn(-70, {1, 0, 1}));
         }},
        {"euler on root",
         [](Tree& t) {
             t.root->setLocalEulerAngles({10, 20, 30});
         }},
        {"mid moves only",
         [](Tree& t) {
             t.mid->setLocalPosition({1, 2, 3});
         }},
        {"mid to other, pose kept", [](Tree& t) { t.mid->setParent(t.other, true); }},
        {"mid to other, local kept", [](Tree& t) { t.mid->setParent(t.other, false); }},
        {"mid to a root", [](Tree& t) { t.mid->setParent(nullptr, false); }},
        {"leaf under other", [](Tree& t) { t.leaf->setParent(t.other, false); }},
        {"mid grows",
         [](Tree& t) {
             t.mid->setLocalScale({2, 1, 0.5f});
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        World w(quietWorld());
        GameObject& root = w.createObject("root");
        GameObject& mid = w.createObject("mid", &root.transform());
        GameObject& leaf = w.createObject("leaf", &mid.transform());
        GameObject& other = w.createObject("other");
        Tree t{&root.transform(), &mid.transform(), &leaf.transform(), &other.transform()};
        t.root->setLocalRotation(turn(25, {1, 1, 0}));
        t.mid->setLocalRotation(turn(50, {0, 0, 1}));
        t.leaf->setLocalRotation(turn(-15, {0, 1, 1}));
        t.other->setLocalRotation(turn(80, {1, 0, 0}));
        // Ask first, so a remembered answer would be the stale one.
        for (Transform* x : {t.root, t.mid, t.leaf, t.other}) expectFresh(*x);
        change(t);
        for (Transform* x : {t.root, t.mid, t.leaf, t.other}) expectFresh(*x);
        // Twice more after a second change, so the answers given after the first were kept right.
        t.other->setLocalRotation(turn(5, {0, 1, 0}));
        t.root->setLocalRotation(turn(-33, {0, 0, 1}));
        for (Transform* x : {t.root, t.mid, t.leaf, t.other}) expectFresh(*x);
    }
}

TEST(WorldRotation, AMovedChildsPlaceIsWhatItsMatrixWillSay) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> values = {0.f, -0.f, 1.f, -2.5f, 1e-40f, 3e38f, -1e30f, 0.3f, inf};
    const std::vector<glm::quat> turns = {{1, 0, 0, 0},         {1, -0.f, -0.f, -0.f},
                                          {0, -0.f, -1, 0},     {0.7071068f, 0, -0.7071068f, -0.f},
                                          turn(37, {1, 2, 3}),  {1e20f, 0, 1e20f, 0},
                                          {1e17f, 0, 0, 1e17f}, {std::nanf(""), 0, 0, 1}};
    World w(quietWorld());
    GameObject& root = w.createObject("root");
    GameObject& child = w.createObject("child", &root.transform());
    Transform& r = root.transform();
    Transform& c = child.transform();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> any(-10, 10);
    auto pick = [&](const auto& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    auto value = [&] { return random() % 2 ? any(random) : pick(values); };
    for (int n = 0; n < 3000; ++n) {
        r.setLocalPosition({value(), value(), 2});
        r.setLocalRotation(n % 3 ? turn(static_cast<float>(n), {0, 1, 0}) : pick(turns));
        r.setLocalScale({value(), 1, -1});
        (void)r.localToWorld();
        c.setLocalRotation(pick(turns));  // after the parent's own: the child's matrix is stale
        c.setLocalScale({value(), value(), 1});
        c.setLocalPosition({value(), value(), value()});
        const glm::vec3 place = c.position();
        const glm::vec3 made(c.localToWorld()[3]);
        for (int i = 0; i < 3; ++i) {
            const float a = place[i], b = made[i];
            if (std::isnan(a) && std::isnan(b)) continue;
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0)
                << n << " axis " << i << ": " << a << " vs " << b;
        }
    }
}
