// A crowd walking one way, a few against it, some jumping back and some leaving and coming back
// as pooled walkers do, with triggers wandering among them: at every step the contacts the
// physics world keeps must be exactly the pairs that touch, whatever the trees did with the moved
// leaves and however the comings and goings shuffled the colliders.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/physics_fixture.h"

namespace {

using Pair = std::pair<std::string, std::string>;  // trigger, walker

struct Mover {
    engine::GameObject* object;
    glm::vec3 velocity;
};

// Follows the triggers' Enter and Exit calls ("T3:Enter(W12)").
void follow(const Calls& calls, std::set<Pair>& contacts) {
    for (const std::string& line : calls) {
        const auto colon = line.find(':');
        const auto open = line.find('(');
        const std::string self = line.substr(0, colon);
        const std::string call = line.substr(colon + 1, open - colon - 1);
        const std::string other = line.substr(open + 1, line.size() - open - 2);
        if (call == "Enter") {
            EXPECT_TRUE(contacts.insert({self, other}).second) << line;
        } else if (call == "Exit") {
            EXPECT_EQ(contacts.erase({self, other}), 1u) << line;
        }
    }
}

struct CrowdCase {
    const char* name;
    bool ownLayers;  // walkers and triggers on layers of their own, triggers seeing walkers only
    // Where the lane lies: far out, every figure of a volume and of its leaf rounds coarsely.
    glm::vec3 origin{0};
};

class CrowdContacts : public ::testing::TestWithParam<CrowdCase> {};

TEST_P(CrowdContacts, EveryStepKeepsExactlyThePairsThatTouch) {
    constexpr float kWalkerRadius = 0.3f, kTriggerRadius = 0.4f;
    constexpr float kReach = kWalkerRadius + kTriggerRadius;
    PhysicsScene s;
    if (GetParam().ownLayers) {
        for (int a = 0; a < engine::PhysicsWorld::kLayerCount; ++a)
            for (int b = 0; b < engine::PhysicsWorld::kLayerCount; ++b)
                s.physics().setLayerCollision(a, b, false);
        s.physics().setLayerCollision(1, 2, true);
    }
    std::mt19937 rnd(11);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rnd);
    };
    const glm::vec3 origin = GetParam().origin;
    std::vector<Mover> walkers, triggers;
    for (int i = 0; i < 300; ++i) {
        auto& o = s.object("W" + std::to_string(i),
                           origin + glm::vec3(uniform(-6, 6), 0, uniform(-5, 30)), Body::Kinematic);
        s.sphere(o, kWalkerRadius, false);
        if (GetParam().ownLayers) o.setLayer(1);
        // Most walk the same way at nearly the same pace; one in ten walks against them.
        const bool against = i % 10 == 0;
        walkers.push_back({&o,
                           {uniform(-0.01f, 0.01f), 0,
                            against ? uniform(0.04f, 0.08f) : -uniform(0.05f, 0.07f)}});
    }
    for (int i = 0; i < 40; ++i) {
        auto& o = s.object("T" + std::to_string(i),
                           origin + glm::vec3(uniform(-6, 6), 0, uniform(-5, 30)));
        s.sphere(o, kTriggerRadius, true);
        if (GetParam().ownLayers) o.setLayer(2);
        s.record(o, o.name());
        triggers.push_back({&o, {uniform(-0.3f, 0.3f), 0, uniform(-0.3f, 0.3f)}});
    }

    std::set<Pair> contacts;
    for (int frame = 0; frame < 400; ++frame) {
        for (int k = 0; k < 3; ++k) {
            engine::GameObject& o = *walkers[rnd() % walkers.size()].object;
            o.setActive(!o.activeSelf());
        }
        follow(s.take(), contacts);  // a walker going off tells its Exits at once
        for (Mover& w : walkers) {
            glm::vec3 p = w.object->transform().position() - origin + w.velocity;
            if (p.z < -5) p.z = uniform(25, 30);  // back to the start: a jump, not a move
            if (p.z > 30) p.z = uniform(-5, 0);
            w.object->transform().setPosition(origin + p);
        }
        for (Mover& t : triggers) {
            t.velocity += glm::vec3(uniform(-0.1f, 0.1f), 0, uniform(-0.1f, 0.1f));
            t.velocity = glm::clamp(t.velocity, glm::vec3(-0.5f), glm::vec3(0.5f));
            glm::vec3 p = t.object->transform().position() - origin + t.velocity;
            if (std::abs(p.x) > 6) t.velocity.x = -t.velocity.x;
            if (p.z < -5 || p.z > 30) t.velocity.z = -t.velocity.z;
            t.object->transform().setPosition(
                origin + glm::clamp(p, glm::vec3(-6, 0, -5), glm::vec3(6, 0, 30)));
        }
        follow(s.frame(), contacts);

        std::set<Pair> touching;
        for (const Mover& t : triggers) {
            for (const Mover& w : walkers) {
                if (!w.object->activeSelf()) continue;
                const Pair key{t.object->name(), w.object->name()};
                const glm::vec3 d =
                    t.object->transform().position() - w.object->transform().position();
                const float gap = glm::dot(d, d) - kReach * kReach;
                // Pairs on the very edge may round either way; the rest must agree.
                const bool edge = std::abs(gap) < 1e-4f;
                if (edge ? contacts.count(key) > 0 : gap < 0) touching.insert(key);
            }
        }
        ASSERT_EQ(contacts, touching) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, CrowdContacts,
                         ::testing::Values(CrowdCase{"OneLayer", false},
                                           CrowdCase{"TriggersSeeWalkersOnly", true},
                                           CrowdCase{"FarFromTheOrigin", true, {2e4f, 0, -3e4f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
