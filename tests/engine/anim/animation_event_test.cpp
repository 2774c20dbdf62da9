// Animation events: fired in time order once per pass of a state, on the components of the
// animator's object that offer the operation; the flag-clearing receiver; bad events refused.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/probe.h"
#include "presentation/AnimationEventController.h"

using engine::Animator;
using engine::AnimatorController;
using engine::Json;
using engine::World;

namespace {

// A 64th of a second is exact in binary floating point, so frame times add up without rounding: 32
// frames make exactly 0.5 s and 64 make exactly 1 s. The cases below rely on this.
constexpr float kDt = 1.f / 64;

// Content that breaks a controller rule makes fromJson throw engine::LoadError, so this helper
// returns only for an accepted controller. The refusal test at the end of the file depends on the
// throw passing through.
std::shared_ptr<const AnimatorController> controller(const char* text) {
    return AnimatorController::fromJson(Json::parse(text), "test");
}

// A one-second state with events: Add(1) at 0, Add(10) at 0.5, Add(100) at 1.
const char* kCounting = R"({"bools": {"busy": true}, "layers": [{"states": [
    {"name": "Count", "length": 1, "loop": LOOP, "events": [
        {"time": 1, "op": "Add", "arg": 100},
        {"time": 0.5, "op": "Add", "arg": 10},
        {"time": 0, "component": "Probe", "op": "Add", "arg": 1}]},
    {"name": "Rest", "length": 1}],
  "transitions": [{"from": "Count", "to": "Rest", "bools": {"busy": false}}]}]})";

// Puts an Animator and a Probe on one object, so the animator's events land in the probe's
// counter. Both pointers refer to components inside w, so they are good only while this struct
// lives.
struct Counted {
    World w{quietWorld()};
    Animator* a = nullptr;
    Probe* p = nullptr;
    Journal journal;
    explicit Counted(bool loop) {
        std::string text = kCounting;
        // LOOP is not valid JSON, so it must be swapped for true or false before the text is
        // parsed. The 4 is the length of the placeholder.
        text.replace(text.find("LOOP"), 4, loop ? "true" : "false");
        auto& o = w.createObject("Soldier");
        a = &o.addComponent<Animator>();
        a->setController(controller(text.c_str()));
        p = &o.addComponent<Probe>();
    }
    void run(float seconds) {
        // Adding a half before the cast rounds to the nearest whole frame: 0.25 s gives 16.5,
        // which is cut to 16 frames.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) w.frame(kDt);
    }
};

}  // namespace

TEST(AnimationEvent, FireInTimeOrderOncePerPassOfTheState) {
    struct Case {
        bool loop;
        float seconds;
        int counter;
    };
    // Each event adds a different power of ten, so the sum shows which ones fired. One full pass
    // gives 1 + 10 + 100 = 111. A looping state after 1.25 s has one pass plus the event at 0
    // again, 112; after 2.25 s it has two passes plus one, 223. Without looping the sum stays at
    // 111 even after 3 s.
    for (Case c : {Case{false, 0.25f, 1}, Case{false, 0.75f, 11}, Case{false, 3, 111},
                   Case{true, 0.75f, 11}, Case{true, 1.25f, 112}, Case{true, 2.25f, 223}}) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " after " << c.seconds << " s");
        Counted k(c.loop);
        k.run(c.seconds);
        EXPECT_EQ(k.p->counter, c.counter);
    }
}

// The event at 0 names Probe and the one at 0.5 names no component, yet both probes reach 1 + 10 =
// 11, so either form goes to all matching components of the object. A child object is not
// searched.
TEST(AnimationEvent, EveryComponentOfTheObjectWithTheOperationReceivesItAndNoOtherObject) {
    Counted k(false);
    Probe& second = k.a->gameObject().addComponent<Probe>();
    Probe& child = k.w.createObject("Child", &k.a->transform()).addComponent<Probe>();
    k.run(0.75f);
    EXPECT_EQ(k.p->counter, 11);
    EXPECT_EQ(second.counter, 11);
    EXPECT_EQ(child.counter, 0);
}

TEST(AnimationEvent, StandingStillOrPausedTimeFiresNothing) {
    Counted k(true);
    // With no time passing, even the event at time 0 stays unfired, which is why the expected
    // counter is 0 and not 1.
    k.w.time().timeScale = 0;
    k.run(2);
    EXPECT_EQ(k.p->counter, 0);
}

// An event time is a fraction of the state's length, so time 1 in this half-second state falls at
// 0.5 s, or 32 frames. The event's argument names the bool to clear, and the transition to Idle
// waits for that bool to be false.
TEST(AnimationEvent, AnimationCompleteEventClearsTheFlagAndTheStateMovesOn) {
    // The clip's last event says it is done: the flag that held the animator in it goes false.
    World w(quietWorld());
    auto& o = w.createObject("Soldier");
    Animator& a = o.addComponent<Animator>();
    a.setController(controller(R"({"bools": {"cheering": true}, "layers": [{"states": [
        {"name": "Cheer", "length": 0.5, "loop": false,
         "events": [{"time": 1, "op": "AnimationCompleteEvent", "arg": "cheering"}]},
        {"name": "Idle", "length": 1}],
        "transitions": [{"from": "Cheer", "to": "Idle", "bools": {"cheering": false}}]}]})"));
    auto& receiver = o.addComponent<AnimationEventController>();
    w.frame(kDt);
    EXPECT_TRUE(a.getBool("cheering"));
    // Together with the frame above this makes 41 frames, about 0.64 s, which is past the event at
    // 0.5 s and leaves room for the transition.
    for (int i = 0; i < 40; ++i) w.frame(kDt);
    EXPECT_FALSE(a.getBool("cheering"));
    EXPECT_EQ(a.stateName(), "Idle");

    // Whatever the flag was before, it is false after.
    for (bool before : {true, false}) {
        a.setBool("other", before);
        receiver.AnimationCompleteEvent("other");
        EXPECT_FALSE(a.getBool("other"));
    }
}

TEST(AnimationEvent, BadEventsAreRefusedNamingTheSpot) {
    struct Case {
        const char* event;
        const char* message;
    };
    // The cases cover a time above 1, below 0 or absent, an operation or component type that does
    // not exist, arguments the operation cannot take, and an unknown key. The expected text is the
    // path of the bad value or the phrase that describes it.
    for (Case c : {
             Case{R"({"time": 1.5, "op": "Add", "arg": 1})", "states[0].events[0].time"},
             Case{R"({"time": -0.1, "op": "Add", "arg": 1})", "events[0].time: expected"},
             Case{R"({"op": "Add", "arg": 1})", "events[0].time"},
             Case{R"({"time": 0.5, "op": "NoSuchOperation"})", "no component type has"},
             Case{R"({"time": 0.5, "op": "Add", "arg": "ten"})",
                  "\"Add\" taking {\"arg\":\"ten\"}"},
             Case{R"({"time": 0.5, "op": "Add"})", "taking no argument"},
             Case{R"({"time": 0.5, "component": "Nobody", "op": "Add", "arg": 1})",
                  "unknown component type \"Nobody\""},
             Case{R"({"time": 0.5, "component": "Animator", "op": "Add", "arg": 1})",
                  "Animator has a bindable operation"},
             Case{R"({"time": 0.5, "op": "Add", "args": [1, 2]})",
                  "\"Add\" taking {\"args\":[1,2]}"},
             Case{R"({"time": 0.5, "op": "Add", "arg": 1, "when": 2})", "events[0].when: unknown"},
         }) {
        SCOPED_TRACE(c.event);
        // Wraps the event in the smallest controller that can hold it, one layer with one state,
        // so the event is the only thing that differs between cases.
        const std::string text =
            std::string(R"({"layers": [{"states": [{"name": "S", "events": [)") + c.event +
            "]}]}]}";
        try {
            controller(text.c_str());
            // Reached only if the controller loaded, since a refusal jumps to the catch. A
            // different exception type would not be caught here and would fail the test.
            ADD_FAILURE() << "accepted";
        } catch (const engine::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
