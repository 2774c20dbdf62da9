// Trigger contacts: when pairs report, the Enter / Stay / Exit sequence, and leaving contacts.
#include <gtest/gtest.h>

#include "engine/physics/physics_fixture.h"
#include "engine/tween/tweens.h"

using engine::GameObject;

TEST(TriggerContacts, WalkerCrossingAGateEntersStaysAndExits) {
    PhysicsScene s;
    s.gate({0, 0, 0});
    auto& walker = s.walker("Walker", {-3, 0, 0});
    s.record(walker, "walker");
    // Tweens advance after the frame's physics: the step of frame n sees x = -3 + 0.4(n-1).
    engine::tween::moveX(walker.transform(), 3, 0.3f).setEase(engine::tween::Ease::Linear);

    std::vector<Calls> frames;
    for (int i = 0; i < 13; ++i) frames.push_back(s.frame());
    for (int i : {0, 1, 2, 3, 4, 5, 11, 12}) EXPECT_TRUE(frames[i].empty()) << "frame " << i + 1;
    EXPECT_EQ(frames[6], (Calls{"gate:Enter(Walker)", "walker:Enter(Gate)"}));
    for (int i : {7, 8, 9}) EXPECT_EQ(frames[i], (Calls{"gate:Stay(Walker)", "walker:Stay(Gate)"}));
    EXPECT_EQ(frames[10], (Calls{"gate:Exit(Walker)", "walker:Exit(Gate)"}));
}

namespace {
// Says where the Rigidbody sits relative to the collider: nowhere, on the same object, or on the
// parent while the collider is on a child.
enum class Place { None, Kinematic, Dynamic, KinematicParent };
struct PairCase {
    // Becomes the suffix of the generated test name, so it must be unique in the suite and hold
    // letters, digits or underscores only.
    const char* name;
    bool aTrigger;
    Place aBody;
    bool bTrigger;
    Place bBody;
    bool reports;
};
}  // namespace

class TriggerPairRule : public ::testing::TestWithParam<PairCase> {};

TEST_P(TriggerPairRule, NeedsATriggerAndABody) {
    const PairCase& c = GetParam();
    PhysicsScene s;
    auto make = [&](const char* name, float x, bool trigger, Place place) -> GameObject& {
        Body body = place == Place::Kinematic ? Body::Kinematic
                    : place == Place::Dynamic ? Body::Dynamic
                                              : Body::None;
        GameObject& o = s.object(name, {x, 0, 0}, body);
        GameObject* holder = &o;
        if (place == Place::KinematicParent) {
            auto& rb = o.addComponent<engine::Rigidbody>();
            rb.setKinematic(true);
            holder = &s.world.createObject(std::string(name) + "Part", &o.transform());
        }
        s.sphere(*holder, 0.5f, trigger);
        s.record(*holder, name);
        return o;
    };
    make("A", 0, c.aTrigger, c.aBody);
    make("B", 0.6f, c.bTrigger, c.bBody);
    Calls calls = s.frame();
    if (c.reports)
        EXPECT_EQ(calls.size(), 2u) << ::testing::PrintToString(calls);
    else
        EXPECT_TRUE(calls.empty()) << ::testing::PrintToString(calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerPairRule,
    ::testing::Values(
        PairCase{"TriggerWithoutBodies", true, Place::None, false, Place::None, false},
        PairCase{"TwoTriggersWithoutBodies", true, Place::None, true, Place::None, false},
        PairCase{"TriggerAndKinematicWalker", true, Place::None, false, Place::Kinematic, true},
        PairCase{"TriggerWithDynamicBody", true, Place::Dynamic, false, Place::None, true},
        PairCase{"BodyOnTheParent", true, Place::None, false, Place::KinematicParent, true},
        PairCase{"TwoSolidBodies", false, Place::Kinematic, false, Place::Dynamic, false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
// The first two act inside the call, while the three destructions wait for the next frame, which
// is why LeaveCase keeps two lists.
enum class Leave { DisableCollider, DeactivateObject, DestroyObject, DestroyCollider, DestroyBody };
struct LeaveCase {
    const char* name;
    Leave how;
    Calls atOnce;     // made by the change itself
    Calls nextFrame;  // made by the following frame (its step and its destructions)
};
}  // namespace

class LeavingContact : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavingContact, TellsExitOnceAndThenNothing) {
    const LeaveCase& c = GetParam();
    PhysicsScene s;
    s.gate({0, 0, 0});
    auto& walker = s.walker("Walker", {0.3f, 0, 0});
    s.record(walker, "walker");
    ASSERT_EQ(s.frame(), (Calls{"gate:Enter(Walker)", "walker:Enter(Gate)"}));

    switch (c.how) {
        case Leave::DisableCollider:
            walker.getComponent<engine::Collider>()->setEnabled(false);
            break;
        case Leave::DeactivateObject:
            walker.setActive(false);
            break;
        case Leave::DestroyObject:
            s.world.destroy(walker);
            break;
        case Leave::DestroyCollider:
            s.world.destroy(*walker.getComponent<engine::Collider>());
            break;
        case Leave::DestroyBody:
            s.world.destroy(*walker.getComponent<engine::Rigidbody>());
            break;
    }
    EXPECT_EQ(s.take(), c.atOnce);
    EXPECT_EQ(s.frame(), c.nextFrame);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(s.frame().empty());
    EXPECT_EQ(s.physics().contactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingContact,
    ::testing::Values(
        // Both sides hear it when only the collider goes off.
        LeaveCase{"DisableCollider",
                  Leave::DisableCollider,
                  {"gate:Exit(Walker)", "walker:Exit(Gate)"},
                  {}},
        // An inactive object's components hear nothing.
        LeaveCase{"DeactivateObject", Leave::DeactivateObject, {"gate:Exit(Walker)"}, {}},
        // No Stay while the destruction is pending; the Exit comes when it is carried out.
        LeaveCase{"DestroyObject", Leave::DestroyObject, {}, {"gate:Exit(Walker)"}},
        LeaveCase{"DestroyCollider",
                  Leave::DestroyCollider,
                  {},
                  {"gate:Exit(Walker)", "walker:Exit(Gate)"}},
        // Without its body the pair no longer counts, from the next step.
        LeaveCase{
            "DestroyBody", Leave::DestroyBody, {}, {"gate:Exit(Walker)", "walker:Exit(Gate)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerContacts, ABodyAddedToAnOverlappingObjectCountsFromTheNextStep) {
    PhysicsScene s;
    s.gate({0, 0, 0});
    auto& crate = s.object("Crate", {0.3f, 0, 0});
    s.sphere(crate, 0.25f, false);
    s.record(crate, "crate");
    // Without a body on either side the pair is looked at, and does not count.
    EXPECT_TRUE(s.frame().empty());
    EXPECT_TRUE(s.frame().empty());
    crate.addComponent<engine::Rigidbody>().setKinematic(true);
    EXPECT_EQ(s.frame(), (Calls{"gate:Enter(Crate)", "crate:Enter(Gate)"}));
    EXPECT_EQ(s.frame(), (Calls{"gate:Stay(Crate)", "crate:Stay(Gate)"}));
}

TEST(TriggerContacts, ReenabledColliderEntersAgain) {
    PhysicsScene s;
    s.gate({0, 0, 0});
    auto& walker = s.walker("Walker", {0.3f, 0, 0});
    auto& capsule = *walker.getComponent<engine::Collider>();
    s.frame();
    capsule.setEnabled(false);
    EXPECT_EQ(s.take(), Calls{"gate:Exit(Walker)"});
    EXPECT_TRUE(s.frame().empty());
    capsule.setEnabled(true);
    EXPECT_EQ(s.frame(), Calls{"gate:Enter(Walker)"});
    walker.setActive(false);
    walker.setActive(true);
    EXPECT_EQ(s.take(), Calls{"gate:Exit(Walker)"});
    EXPECT_EQ(s.frame(), Calls{"gate:Enter(Walker)"});
}

namespace {
enum class Act { DestroyOther, DestroySelf, DisableOther };
struct MidStepCase {
    const char* name;
    Act act;
    Calls calls;  // the whole frame, destructions included
    Calls next;   // the frame after
};
}  // namespace

class HandlerChangesMidStep : public ::testing::TestWithParam<MidStepCase> {};

// A shot overlapping two enemies, one of them also inside a wall; the shot's handler acts on
// the first enemy it hears of. Pairs go (Shot, E1), (Shot, E2), (E1, Wall).
TEST_P(HandlerChangesMidStep, LaterCallsSkipWhatIsGone) {
    const MidStepCase& c = GetParam();
    PhysicsScene s;
    auto& shot = s.object("Shot", {0, 0, 0}, Body::Dynamic);
    s.sphere(shot, 0.5f, true);
    auto& rec = s.record(shot, "shot");
    // Runs on each Enter the shot hears: with DestroyOther, E1's Enter destroys E1 and E2's Enter
    // then destroys E2, so both Exits follow in the same frame. With DestroySelf no second Enter
    // arrives.
    rec.onEnter = [&](ContactRecorder& self, engine::Collider& other) {
        if (c.act == Act::DestroyOther) self.world().destroy(other.gameObject());
        if (c.act == Act::DestroySelf) self.world().destroy(self.gameObject());
        if (c.act == Act::DisableOther) other.setEnabled(false);
    };
    s.record(s.walker("E1", {0.5f, 0, 0}), "e1");
    s.record(s.walker("E2", {-0.5f, 0, 0}), "e2");
    // The wall is out of the shot's reach but overlaps E1. This third pair shows whether a change
    // made while the first pair is told also silences a later one.
    auto& wall = s.object("Wall", {1, 0, 0});
    s.box(wall, {0.6f, 2, 2}, true);
    s.record(wall, "wall");

    EXPECT_EQ(s.frame(), c.calls);
    EXPECT_EQ(s.frame(), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandlerChangesMidStep,
    ::testing::Values(
        // E1 is gone before its own side and its wall pair are told.
        MidStepCase{"DestroyOther",
                    Act::DestroyOther,
                    {"shot:Enter(E1)", "shot:Enter(E2)", "shot:Exit(E1)", "shot:Exit(E2)"},
                    {}},
        // A shot that is gone hits nothing more, and its one victim never heard of it.
        MidStepCase{"DestroySelf",
                    Act::DestroySelf,
                    {"shot:Enter(E1)", "e1:Enter(Wall)", "wall:Enter(E1)"},
                    {"e1:Stay(Wall)", "wall:Stay(E1)"}},
        // The Exit comes at once, inside the handler; the enemy never heard Enter, so no Exit.
        MidStepCase{"DisableOther",
                    Act::DisableOther,
                    {"shot:Enter(E1)", "shot:Exit(E1)", "shot:Enter(E2)", "shot:Exit(E2)"},
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerContacts, HandlerCreatingAnOverlappingObjectSeesItFromTheNextStep) {
    PhysicsScene s;
    auto& gate = s.object("Gate", {0, 0, 0});
    s.box(gate, {1, 1, 1}, true);
    auto& rec = s.record(gate, "gate");
    s.walker("W1", {0.2f, 0, 0});
    // The name test stops W2's own Enter from creating another walker, which would go on frame
    // after frame.
    rec.onEnter = [&](ContactRecorder&, engine::Collider& other) {
        if (other.gameObject().name() == "W1") s.walker("W2", {-0.2f, 0, 0});
    };
    EXPECT_EQ(s.frame(), Calls{"gate:Enter(W1)"});
    EXPECT_EQ(s.frame(), (Calls{"gate:Stay(W1)", "gate:Enter(W2)"}));
}

TEST(TriggerContacts, NoStepAtTimeScaleZero) {
    PhysicsScene s;
    s.gate({0, 0, 0});
    auto& shot = s.object("Shot", {5, 0, 0}, Body::Dynamic);
    shot.getComponent<engine::Rigidbody>()->velocity = {1, 0, 0};
    auto& walker = s.walker("Walker", {-2, 0, 0});
    walker.addComponent<FrameMover>().step = {0.2f, 0, 0};  // Update still runs: at x = 0 after ten
    s.world.time().timeScale = 0;
    const std::uint64_t steps = s.physics().stepCount();
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(s.frame().empty());
    EXPECT_EQ(s.physics().stepCount(), steps);
    EXPECT_EQ(shot.transform().position(), glm::vec3(5, 0, 0));
    s.world.time().timeScale = 1;
    walker.getComponent<FrameMover>()->step = glm::vec3(0);
    EXPECT_EQ(s.frame(), Calls{"gate:Enter(Walker)"});
}

namespace {
// A busy lane built from the world's seeded generator; answers every call made over 40 frames.
Calls runLane(std::uint64_t seed) {
    PhysicsScene s;
    s.world.random().reseed(seed);
    auto& rnd = s.world.random();
    for (int i = 0; i < 40; ++i) {
        // Draws inside braces run left to right by the language's rule, so x takes the earlier
        // number and z the later. As plain function arguments their order would be unspecified and
        // the lane could differ between builds.
        auto& w = s.walker("W" + std::to_string(i), {rnd.range(-3, 3), 0, rnd.range(0, 12)});
        w.addComponent<FrameMover>().step = {0, 0, -rnd.range(0.01f, 0.05f)};
        s.record(w, w.name());
    }
    for (int i = 0; i < 20; ++i) {
        auto& p = s.object("P" + std::to_string(i), {rnd.range(-3, 3), 0, rnd.range(-2, 2)},
                           Body::Dynamic);
        s.sphere(p, 0.2f, true);
        p.addComponent<ForwardPusher>().speed = rnd.range(0.05f, 0.2f);
        s.record(p, p.name());
    }
    Calls all;
    // The frame index is part of each line, so a call that moves to another frame counts as a
    // difference.
    for (int f = 0; f < 40; ++f)
        for (auto& line : s.frame()) all.push_back(std::to_string(f) + " " + line);
    return all;
}
}  // namespace

TEST(TriggerContacts, SameInputsGiveTheSameCalls) {
    Calls first = runLane(7);
    // Two empty lists would also be equal; this makes sure the lane is busy enough for the
    // comparison to mean something.
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(runLane(7), first);
}

// A trigger leaving with contacts on both sides of its place in creation order tells their Exits
// in the contacts' order; a second leaving in the same frame finds only the contacts left. Few
// contacts and a crowd of them alike.
class LeavingMany : public ::testing::TestWithParam<int> {};

TEST_P(LeavingMany, TellsEachContactsExitOnceInOrder) {
    const int each = GetParam();  // walkers made before the gate, and after it
    PhysicsScene s;
    std::vector<engine::GameObject*> walkers;
    auto walker = [&] {
        const std::string name = "W" + std::to_string(walkers.size());
        const float x = 0.01f * static_cast<float>(walkers.size());
        walkers.push_back(&s.walker(name, {x, 0, 0}));
        s.record(*walkers.back(), name);
    };
    for (int i = 0; i < each; ++i) walker();
    auto& gate = s.object("Gate", {0, 0, 0});
    s.box(gate, {2, 2, 2}, true);
    s.record(gate, "Gate");
    for (int i = 0; i < each; ++i) walker();
    auto& sensor = s.object("Sensor", {0, 0, 0});
    s.sphere(sensor, 1, true);
    s.record(sensor, "Sensor");
    const auto n = walkers.size();
    s.frame();
    ASSERT_EQ(s.physics().contactCount(), 2 * n);  // each walker with the gate and the sensor

    gate.getComponent<engine::Collider>()->setEnabled(false);
    Calls exits;
    for (std::size_t i = 0; i < n; ++i) {  // the earlier-made side of each pair hears first
        const std::string w = walkers[i]->name();
        if (i < static_cast<std::size_t>(each))
            exits.insert(exits.end(), {w + ":Exit(Gate)", "Gate:Exit(" + w + ")"});
        else
            exits.insert(exits.end(), {"Gate:Exit(" + w + ")", w + ":Exit(Gate)"});
    }
    EXPECT_EQ(s.take(), exits);
    walkers[1]->getComponent<engine::Collider>()->setEnabled(false);
    EXPECT_EQ(s.take(), (Calls{"W1:Exit(Sensor)", "Sensor:Exit(W1)"}));
    EXPECT_EQ(s.physics().contactCount(), n - 1);
    for (const std::string& call : s.frame()) EXPECT_NE(call.find("Stay"), std::string::npos);
    // Back in the next step, each as new.
    gate.getComponent<engine::Collider>()->setEnabled(true);
    walkers[1]->getComponent<engine::Collider>()->setEnabled(true);
    s.frame();
    EXPECT_EQ(s.physics().contactCount(), 2 * n);
    sensor.getComponent<engine::Collider>()->setEnabled(false);
    EXPECT_EQ(s.take().size(), 2 * n);
    EXPECT_EQ(s.physics().contactCount(), n);
}

INSTANTIATE_TEST_SUITE_P(Counts, LeavingMany, ::testing::Values(2, 40));
