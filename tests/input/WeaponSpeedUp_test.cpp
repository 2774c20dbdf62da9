// The tap boost: counting taps up to the maximum, the fall-back steps and their timing, the
// slider, and the hint's delayed show and hide rule.
#include <vector>

#include <gtest/gtest.h>

#include "engine/probe.h"
#include "engine/ui/slider.h"
#include "engine/world.h"
#include "input/MobileControls.h"
#include "input/WeaponSpeedUp.h"
#include "input/WeaponSpeedUpUI.h"

using Tovik::Common::MobileControls;

namespace {

// Sixty frames make one second, which is how the frame counts below turn into times.
constexpr float kDt = 1.0f / 60.0f;

// Builds the touch input, the hint with its text as a child, and the boost with its slider as a
// child. The listeners capture this, so the object must stay where it was built.
struct BoostWorld {
    explicit BoostWorld(int maxTap) : world(quietWorld()) {
        auto& input = world.createObject("Input");
        controls = &input.addComponent<MobileControls>();
        controls->StartGame(true);
        auto& hintObject = world.createObject("Hint");
        hint = &world.createObject("HintText", &hintObject.transform());
        hint->setActive(false);
        ui = &hintObject.addComponent<WeaponSpeedUpUI>();
        ui->text = hint;
        auto& boostObject = world.createObject("Boost");
        boostObject.setTag("WeaponSpeedUp");
        boost = &boostObject.addComponent<WeaponSpeedUp>();
        // Set before the first frame at the end of the constructor; the slider's maximum of 10 in
        // the first test is read after that frame.
        boost->maxTap = maxTap;
        boost->weaponSpeedUpUI = ui;
        slider =
            &world.createObject("Slider", &boostObject.transform()).addComponent<engine::Slider>();
        auto& ear = world.createObject("Ear");
        WeaponSpeedUp::speedUpEvent.add(ear, [this](float d) { ups.push_back(d); });
        // The amount and the time are stored together, so downs[i] and downTimes[i] describe the
        // same step.
        WeaponSpeedUp::speedDownEvent.add(ear, [this](float d) {
            downs.push_back(d);
            downTimes.push_back(static_cast<float>(world.time().time));
        });
        frame();
    }
    void frame(float dt = kDt) { world.frame(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // A touch that ends, as a finger lifted: counted in the frame it is reported in.
    void tap() {
        // One Ended phase is enough for a tap, with no Began before it. Each call also advances
        // time by one frame, so three taps are spread over three frames.
        world.input().queueTouch({0, engine::TouchPhase::Ended, {10, 10}, {0, 0}});
        frame();
    }
    // Runs until the starting count of 1 has fallen to 0.
    void settle() {
        while (boost->TapCount() > 0) frame();
        // The fall from 1 to 0 raised an event of its own; clearing lets the tests count only the
        // steps they cause.
        ups.clear();
        downs.clear();
        downTimes.clear();
        frames(10);  // the slider's tween ends
    }
    double now() const { return world.time().time; }

    engine::World world;
    MobileControls* controls = nullptr;
    WeaponSpeedUp* boost = nullptr;
    WeaponSpeedUpUI* ui = nullptr;
    engine::Slider* slider = nullptr;
    engine::GameObject* hint = nullptr;
    std::vector<float> ups, downs, downTimes;
};

}  // namespace

TEST(WeaponSpeedUp, TheStartingCountFallsOnceTheFirstSecondHasPassed) {
    BoostWorld w(10);
    EXPECT_EQ(w.slider->maxValue(), 10);
    EXPECT_EQ(w.boost->TapCount(), 1);
    // The time is tested before each frame is run, so the loop leaves after the first frame at or
    // past 1 s, and that frame has already taken the step.
    while (w.now() < 1.0) {
        EXPECT_EQ(w.boost->TapCount(), 1) << "at " << w.now();
        w.frame();
    }
    EXPECT_EQ(w.boost->TapCount(), 0);
    // The amount is twice the maximum: 2 * 10 = 20.
    EXPECT_EQ(w.downs, std::vector<float>{20});
    // 200 frames are over 3 s, room for several more half-second steps if the count could go on
    // falling.
    w.frames(200);
    EXPECT_EQ(w.downs.size(), 1u) << "the count never goes below 0";
}

TEST(WeaponSpeedUp, TapsCountUpToTheMaximumAndHideTheHintAtHalf) {
    struct Case {
        int maxTap;
        // It is the first tap that brings the count above half: 6 of 10, 3 of 5, 1 of 1. The fifth
        // tap of ten leaves exactly half, and the hint stays.
        int hiddenAtTap;  // 1-based tap, from a count of 0, that hides the hint
    };
    for (Case c : {Case{10, 6}, Case{5, 3}, Case{1, 1}}) {
        SCOPED_TRACE(c.maxTap);
        BoostWorld w(c.maxTap);
        w.settle();
        w.hint->setActive(true);
        // Goes one tap past the maximum. Even 11 taps take less than 0.2 s, so no step down gets
        // in between.
        for (int tap = 1; tap <= c.maxTap + 1; ++tap) {
            w.tap();
            EXPECT_EQ(w.hint->activeSelf(), tap < c.hiddenAtTap) << "tap " << tap;
        }
        EXPECT_EQ(w.boost->TapCount(), c.maxTap);
        // With a maximum of 10, eleven taps raise ten events of 20 each.
        EXPECT_EQ(w.ups, std::vector<float>(c.maxTap, 2.0f * c.maxTap))
            << "the tap at the maximum raises nothing";
        // The slider moves by a tween and reaches the count only some frames after the last tap.
        w.frames(10);
        EXPECT_FLOAT_EQ(w.slider->value(), static_cast<float>(c.maxTap));
    }
}

TEST(WeaponSpeedUp, TheCountStaysASecondAfterTheLastTapThenFallsEveryHalfSecond) {
    BoostWorld w(10);
    w.settle();
    w.tap();
    w.tap();
    w.tap();
    // tap() has already run its frame, so this is the time of the frame in which the third tap was
    // counted.
    const float lastTap = static_cast<float>(w.now());
    EXPECT_EQ(w.boost->TapCount(), 3);
    while (w.boost->TapCount() > 0) w.frame();
    ASSERT_EQ(w.downs.size(), 3u);
    // Seconds after the last tap: 3 to 2 at 1.0, 2 to 1 at 1.5, 1 to 0 at 2.0.
    const float expected[] = {1.0f, 1.5f, 2.0f};
    for (int i = 0; i < 3; ++i) {
        // Each step comes in the first frame at or after its time.
        EXPECT_GE(w.downTimes[i] - lastTap, expected[i] - 1e-4f);
        // A step can be late by at most one frame; the small margin absorbs the rounding of times
        // kept as float.
        EXPECT_LT(w.downTimes[i] - lastTap, expected[i] + kDt + 1e-4f);
    }
    w.frames(10);
    EXPECT_NEAR(w.slider->value(), 0.0f, 1e-5f) << "the slider goes back by three";
}

TEST(WeaponSpeedUp, ATapDuringTheFallBackHoldsTheCountForAnotherSecond) {
    BoostWorld w(10);
    w.settle();
    for (int i = 0; i < 4; ++i) w.tap();
    while (w.downs.size() < 2) w.frame();  // 4 -> 2
    w.tap();                               // 3, and the clock starts again
    const double tapped = w.now();
    // Stops just short of the full second so that rounding in the summed frame times cannot decide
    // the result. The three frames after the loop add 0.05 s, enough for one step and too little
    // for the next half second.
    while (w.now() < tapped + 0.98) {
        EXPECT_EQ(w.boost->TapCount(), 3);
        w.frame();
    }
    w.frames(3);
    EXPECT_EQ(w.boost->TapCount(), 2);
}

TEST(WeaponSpeedUp, ALongFrameLetsTheCountFallOneStepPerFrame) {
    BoostWorld w(10);
    w.settle();
    for (int i = 0; i < 5; ++i) w.tap();
    w.frame(4.0f);  // 4 s: the steps at 1, 1.5, ..., 3.5 s are all due
    EXPECT_EQ(w.boost->TapCount(), 4);
    w.frame();
    EXPECT_EQ(w.boost->TapCount(), 3);
    // Each frame takes a single step even when later ones are overdue: 5 to 4 in the long frame, 4
    // to 3 in the next, then three frames down to 0.
    w.frames(3);
    EXPECT_EQ(w.boost->TapCount(), 0);
    EXPECT_EQ(w.downs.size(), 5u);
}

TEST(WeaponSpeedUp, WhilePausedTheCountDoesNotFall) {
    BoostWorld w(10);
    w.settle();
    w.tap();
    w.tap();
    w.world.time().timeScale = 0;
    // 300 frames would be 5 s at normal speed, far beyond the time both steps need.
    w.frames(300);
    EXPECT_EQ(w.boost->TapCount(), 2);
    w.world.time().timeScale = 1;
    // Two seconds of running time cover the steps from 2 to 1 and from 1 to 0.
    w.frames(120);
    EXPECT_EQ(w.boost->TapCount(), 0);
}

TEST(WeaponSpeedUp, TapsBeforeTheHintsDelayHideNothingAndOnlyTouchesCount) {
    BoostWorld w(10);
    w.settle();
    w.ui->StartActivate(1.0f);
    // Eight taps take about 0.13 s, so the count passes half while the hint is still waiting to
    // appear.
    for (int i = 0; i < 8; ++i) w.tap();
    EXPECT_FALSE(w.hint->activeSelf());
    // A mouse click is no tap.
    w.world.input().setMouse({10, 10}, true);
    w.frame();
    w.world.input().setMouse({10, 10}, false);
    w.frame();
    // Still the eight touches: neither the press nor the release of the mouse added to the count.
    EXPECT_EQ(w.boost->TapCount(), 8);
    while (!w.hint->activeSelf()) w.frame();
    EXPECT_GE(w.now(), 1.0);
    w.tap();
    EXPECT_FALSE(w.hint->activeSelf()) << "the next tap at half or more hides it";
    // Touch input off: taps are not counted.
    w.controls->StartGame(false);
    // Taken right after a counted tap, so the single frame that follows is too short for a step
    // down to cancel out a wrongly counted one.
    const int before = w.boost->TapCount();
    w.tap();
    EXPECT_EQ(w.boost->TapCount(), before);
}
