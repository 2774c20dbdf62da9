// Animators: controllers from files and memory, triggers, bools, exit times, state lengths,
// Play at a normalized time, and refusals of bad controller files.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/probe.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/asset_check.h"
#include "test_support/temp_dir.h"

using engine::Animator;
using engine::AnimatorController;
using engine::World;

namespace {

constexpr float kDt = 1.f / 64;
const std::string kFixture = std::string(HOLDFAST_FIXTURES_DIR) + "/animators/soldier_test.json";

// Only the controller's path is set here. The animator can be used straight away, without a frame
// first, as the test of play at a normalized time does.
Animator& soldier(World& w) {
    auto& a = w.createObject("Soldier").addComponent<Animator>();
    a.controller = kFixture;
    return a;
}

}  // namespace

TEST(Animator, TriggersMoveAlongTransitionsOnTheNextAdvanceAndAreUsedUp) {
    World w(quietWorld());
    Animator& a = soldier(w);
    w.frame(kDt);
    EXPECT_EQ(a.stateName(), "Idle");
    EXPECT_FLOAT_EQ(a.currentStateLength(), 2);
    EXPECT_EQ(a.pose(), "idle");
    // Setting a trigger only records it. The next frame takes the transition and clears the
    // trigger, so triggerSet is false again once Aim3 is reached.
    a.setTrigger("3");
    EXPECT_EQ(a.stateName(), "Idle");  // taken when the animators advance
    w.frame(kDt);
    EXPECT_EQ(a.stateName(), "Aim3");
    EXPECT_FLOAT_EQ(a.currentStateLength(), 0.5f);
    EXPECT_FALSE(a.triggerSet("3"));
    // A trigger no transition from here can use stays set until one can.
    a.setTrigger("win");
    w.frame(kDt);
    EXPECT_EQ(a.stateName(), "Aim3");
    EXPECT_TRUE(a.triggerSet("win"));
    // play jumps to Idle without a transition, and the pending "win" is still set. Idle has a
    // transition that uses it, so the very next frame ends in Win.
    a.play("Idle");
    w.frame(kDt);
    EXPECT_EQ(a.stateName(), "Win");
    // The driver's fields: the state, and every trigger set so far in order.
    const auto& type = a.typeInfo();
    EXPECT_EQ(type.name, "Animator");
    // Writing a field to JSON needs a context that can name objects and assets. The two fields
    // read here hold only text, so both answers can be null.
    struct NoPaths : engine::WriteContext {
        engine::Json objectPath(const engine::GameObject*) const override { return nullptr; }
        engine::Json assetName(const engine::Asset*) const override { return nullptr; }
    } ctx;
    EXPECT_EQ(type.findField("state")->toJson(a, ctx), "Win");
    engine::Json triggers = type.findField("triggers")->toJson(a, ctx);
    // "3" was used up long ago but is still listed: this field is a history of the triggers set,
    // not the set of pending ones that triggerSet reports.
    EXPECT_EQ(triggers, engine::Json::parse(R"(["3", "win"])"));
}

TEST(Animator, BoolsAndExitTimesAndSpeedChangeTheLength) {
    World w(quietWorld());
    Animator& a = soldier(w);
    w.frame(kDt);
    a.setBool("cheering", true);
    w.frame(kDt);
    EXPECT_EQ(a.stateName(), "Wave");
    // The condition for leaving Wave is met at once, but the transition also has an exit time, so
    // the state has to play to its end first.
    a.setBool("cheering", false);
    for (int i = 0; i < 15; ++i) w.frame(kDt);  // 15/64 s of a 0.25 s state
    EXPECT_EQ(a.stateName(), "Wave");
    EXPECT_FLOAT_EQ(a.posePhase(), 15.f / 16);
    // The sixteenth frame completes the 0.25 s state, since 16/64 = 0.25, and the transition back
    // to Idle is taken in that same frame.
    w.frame(kDt);
    EXPECT_EQ(a.stateName(), "Idle");
    a.speed = 2;
    // The reported length is the state's own length divided by the speed: Idle lasts 2 s, so at
    // speed 2 it reports 1 s.
    EXPECT_FLOAT_EQ(a.currentStateLength(), 1);
    EXPECT_EQ(a.stateName(1), "Blink");  // the second layer plays on its own
}

TEST(Animator, PlayAtANormalizedTimeWrapsLoopingPoses) {
    World w(quietWorld());
    Animator& a = soldier(w);
    // A normalized time counts passes: 7.25 is seven full passes and a quarter. normalizedTime
    // keeps the whole value, while posePhase keeps only the fraction for a looping state. Play
    // takes effect at once, so no frame is needed before reading.
    a.play("Aim3", 0, 7.25f);
    EXPECT_EQ(a.stateName(), "Aim3");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 7.25f);
    EXPECT_FLOAT_EQ(a.posePhase(), 0.25f);
    a.play("Win", 0, 3);
    EXPECT_FLOAT_EQ(a.posePhase(), 1);  // a non-looping state holds its last pose
    // An unknown state name and a layer index out of range are both ignored. Each leaves the
    // current state alone and writes one line to the log, which gives the two lines counted below.
    a.play("Nope");
    a.play("Idle", 5);
    EXPECT_EQ(a.stateName(), "Win");
    EXPECT_EQ(w.log().lines().size(), 2u);
}

TEST(Animator, InMemoryControllersAndTheGameControllersLoad) {
    World w(quietWorld());
    auto c = AnimatorController::fromJson(
        engine::Json::parse(R"({"layers": [{"states": [{"name": "Zombie Run", "length": 0.8}]}]})"),
        "walker");
    // Registering the controller under a name lets the controller field find it by that name, with
    // no file behind it.
    w.system<engine::AnimatorSystem>().addController("walker", c);
    auto& a = w.createObject("Zombie").addComponent<Animator>();
    a.controller = "walker";
    EXPECT_EQ(a.stateName(), "Zombie Run");
    EXPECT_EQ(a.pose(), "Zombie Run");  // the pose defaults to the state name
    for (const char* name : {"zombie", "soldier"}) {
        std::string error;
        EXPECT_TRUE(AnimatorController::load(name, error)) << error;
    }
    std::string error;
    auto zombie = AnimatorController::load("zombie", error);
    const auto& base = zombie->layers.at(0);
    EXPECT_GE(base.find("Zombie Run"), 0);
    int deaths = 0;
    // Each comparison counts as 0 or 1, so the sum is the number of transitions in the base layer
    // that either death trigger can start.
    for (const auto& t : base.transitions) deaths += t.trigger == "death0" || t.trigger == "death1";
    EXPECT_EQ(deaths, 2);
}

TEST(Animator, BadControllerFilesAreRefusedWithTheSpotNamed) {
    ExpectErrors expected("animator controller");
    struct Case {
        const char* json;
        const char* where;
    };
    // Each text breaks one rule: no layers, a length of zero, a target state that does not exist,
    // a transition with no condition, and a repeated state name. For the repeated name the second
    // state is the one blamed, hence states[1].
    const Case cases[] = {
        {R"({"layers": []})", "$.layers"},
        {R"({"layers": [{"states": [{"name": "A", "length": 0}]}]})",
         "$.layers[0].states[0].length"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "trigger": "t"}]}]})",
         "$.layers[0].transitions[0].to"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A"}]}]})",
         "$.layers[0].transitions[0]"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})",
         "$.layers[0].states[1].name"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::fromJson(engine::Json::parse(c.json), "bad");
            ADD_FAILURE() << c.json;
        } catch (const engine::LoadError& e) {
            EXPECT_EQ(e.path, c.where);
        }
    }
    World w(quietWorld());
    auto& a = w.createObject("O").addComponent<Animator>();
    a.controller = "no_such_controller";
    EXPECT_EQ(a.controllerData(), nullptr);
    // A second animator asks for the same missing controller. It gets null as well, but the
    // failure is not logged again, so the log holds one line for both.
    auto& b = w.createObject("P").addComponent<Animator>();
    b.controller = "no_such_controller";
    EXPECT_EQ(b.controllerData(), nullptr);
    a.setTrigger("x");  // harmless without a controller
    w.frame(kDt);
    EXPECT_EQ(a.stateName(), "");
    EXPECT_EQ(a.currentStateLength(), 0);
    EXPECT_EQ(w.log().lines().size(), 1u);  // reported once
}

TEST(Animator, CheckAssetsReadsControllerFilesAsTheAnimatorsWould) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "data" / "animators");
    // The stream is a temporary that closes at the end of the statement, so the file is fully
    // written before the folder is checked.
    std::ofstream(dir.path() / "data" / "animators" / "good.json")
        << R"({"layers": [{"states": [{"name": "Idle"}]}]})";
    std::ofstream(dir.path() / "data" / "animators" / "bad.json")
        << R"({"layers": [{"states": [{"name": "Idle"}], "defaultState": "Run"}]})";
    auto report = engine::checkAssetFolder(dir.path());
    // This has to stop the test on failure, because the checks below index the first problem. One
    // problem in all also shows that good.json passed.
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("bad.json"), std::string::npos);
    EXPECT_NE(report.problems[0].find("$.layers[0].defaultState"), std::string::npos);
}
