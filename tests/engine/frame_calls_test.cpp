// The frame calls reach exactly the components that override them, however many frames pass
// and whatever else the component overrides or inherits.
#include <gtest/gtest.h>

#include <vector>

#include "engine/probe.h"

using engine::Component;
using engine::World;

namespace {

struct Counts {
    int update = 0, fixed = 0, late = 0;
};

struct OnlyFixed : Component {
    Counts* n = nullptr;
    void FixedUpdate() override { ++n->fixed; }
};
struct OnlyLate : Component {
    Counts* n = nullptr;
    void LateUpdate() override { ++n->late; }
};
struct Updater : Component {
    Counts* n = nullptr;
    void Update() override { ++n->update; }
};
// Inherits its Update from a game-side base.
struct InheritsUpdate : Updater {};

}  // namespace

TEST(FrameCalls, EachCallKeepsReachingItsOverridersOnly) {
    World w(quietWorld());
    Counts fixedN, lateN, inhN, lateStartN;
    auto& o = w.createObject("O");
    o.addComponent<OnlyFixed>().n = &fixedN;
    o.addComponent<OnlyLate>().n = &lateN;
    o.addComponent<InheritsUpdate>().n = &inhN;
    // Disabled through the first frames: it must still be called once it is enabled.
    auto& late = o.addComponent<Updater>();
    late.n = &lateStartN;
    late.setEnabled(false);
    for (int i = 0; i < 5; ++i) w.frame(0.02f);
    late.setEnabled(true);
    for (int i = 0; i < 5; ++i) w.frame(0.02f);

    EXPECT_EQ(fixedN.update + fixedN.late, 0);
    EXPECT_GE(fixedN.fixed, 9);
    EXPECT_EQ(lateN.late, 10);
    EXPECT_EQ(lateN.update + lateN.fixed, 0);
    EXPECT_EQ(inhN.update, 10);
    EXPECT_EQ(lateStartN.update, 5);
}

TEST(FrameCalls, ComponentAddedDuringPassIsCalledFromTheNextFrame) {
    World w(quietWorld());
    Counts spawnedN;
    struct Spawner : Component {
        Counts* child = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            // Enough new components to move the call list's storage mid-pass.
            for (int i = 0; i < 64; ++i) gameObject().addComponent<Updater>().n = child;
        }
    };
    auto& o = w.createObject("O");
    o.addComponent<OnlyLate>().n = &spawnedN;  // leaves the Update list during the first pass
    o.addComponent<Spawner>().child = &spawnedN;
    w.frame(0.02f);
    EXPECT_EQ(spawnedN.update, 0);
    w.frame(0.02f);
    EXPECT_EQ(spawnedN.update, 64);
}

TEST(FrameCalls, AWakeComponentAmongRunsOfSleepersIsCalledWhereverItStands) {
    for (int sleepers = 1; sleepers <= 9; ++sleepers) {
        for (int at = 0; at <= sleepers; ++at) {
            World w(quietWorld());
            Counts asleep, awake;
            std::vector<Component*> later;
            for (int k = 0; k <= sleepers; ++k) {
                auto& u = w.createObject("O").addComponent<Updater>();
                u.n = k == at ? &awake : &asleep;
                if (k != at) {
                    u.setEnabled(false);
                    later.push_back(&u);
                }
            }
            for (int f = 0; f < 3; ++f) w.frame(0.02f);
            for (Component* c : later) c->setEnabled(true);
            w.frame(0.02f);
            EXPECT_EQ(awake.update, 4) << sleepers << " sleepers, awake one at " << at;
            EXPECT_EQ(asleep.update, sleepers) << sleepers << " sleepers, awake one at " << at;
        }
    }
}
