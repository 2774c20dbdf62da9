// Stand-alone tweens in a running world: values, eases, loops, options, clocks, targets and
// control (kill, kill-all, rewind, replay).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/probe.h"
#include "engine/render/material.h"
#include "engine/tween/tweens.h"
#include "test_support/log_check.h"

using engine::World;
namespace tw = engine::tween;
using tw::Ease;
using tw::LoopType;

namespace {

constexpr float kDt = 1.f / 64;  // exact in binary, so frame sums hit times exactly

engine::Transform& object(World& w, const char* name = "O") {
    return w.createObject(name).transform();
}

}  // namespace

// Out-quad at half time is 1 - 0.5² = 0.75, so x should be 1 + 2 × 0.75 = 2.5 and y 4 × 0.75 = 3.
// The end is compared exactly, because the tween must write the target value itself and not a sum
// that is nearly there.
TEST(Tween, MovesToTheExactEndWithTheDefaultOutQuadEase) {
    World w(quietWorld());
    auto& t = object(w);
    t.setLocalPosition({1, 0, 0});
    bool done = false;
    auto ref = tw::moveLocal(t, {3, 4, 0}, 1.f).onComplete([&] { done = true; });
    testkit::runFor(w, 0.5f);
    EXPECT_NEAR(t.localPosition().x, 1 + 2 * 0.75f, 1e-5f);
    EXPECT_NEAR(t.localPosition().y, 4 * 0.75f, 1e-5f);
    EXPECT_TRUE(ref.isPlaying());
    EXPECT_FALSE(done);
    testkit::runFor(w, 0.5f);
    EXPECT_EQ(t.localPosition(), glm::vec3(3, 4, 0));
    EXPECT_TRUE(done);
    EXPECT_FALSE(ref.active());  // auto-killed on completion
}

// The three loop types run side by side on their own objects. The checks fall at 0.25, 1, 1.5, 2
// and 3 seconds, mostly where a loop ends, since that is where the types differ.
TEST(Tween, YoyoAndIncrementalLoops) {
    World w(quietWorld());
    auto& a = object(w, "A");
    auto& b = object(w, "B");
    auto& c = object(w, "C");
    // Endless yoyo of the local x (a move loop): out in one second, back in the next.
    tw::moveLocalX(a, 2, 1).setLoops(-1, LoopType::Yoyo);
    // Each loop starts where the last one ended, so three loops of 1 end at 3, while the
    // restarting tween below ends at 1 however often it repeats.
    tw::moveLocalX(b, 1, 0.5f).setLoops(3, LoopType::Incremental).setEase(Ease::Linear);
    tw::moveLocalX(c, 1, 0.5f).setLoops(2, LoopType::Restart).setEase(Ease::Linear);
    testkit::runFor(w, 0.25f);
    EXPECT_NEAR(b.localPosition().x, 0.5f, 1e-6f);
    testkit::runFor(w, 0.75f);
    EXPECT_FLOAT_EQ(a.localPosition().x, 2);
    EXPECT_NEAR(b.localPosition().x, 2, 1e-6f);  // second loop ended at start + 2 × change
    EXPECT_FLOAT_EQ(c.localPosition().x, 1);
    testkit::runFor(w, 0.5f);
    // On the way back the same curve plays backwards: half way back is where it was half way out.
    EXPECT_NEAR(a.localPosition().x, 2 * 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(b.localPosition().x, 3);
    testkit::runFor(w, 0.5f);
    EXPECT_FLOAT_EQ(a.localPosition().x, 0);
    // At three seconds the yoyo is at the far end of its third leg, while the two finite tweens
    // must hold the values they finished with.
    testkit::runFor(w, 1);
    EXPECT_FLOAT_EQ(a.localPosition().x, 2);
    EXPECT_FLOAT_EQ(b.localPosition().x, 3);  // done after three loops
    EXPECT_FLOAT_EQ(c.localPosition().x, 1);
}

TEST(Tween, RelativeDelaySnappingAndTheGenericAccessor) {
    World w(quietWorld());
    auto& t = object(w);
    t.setPosition({5, 0, 0});
    // Relative makes the target an offset: from 5 the tween goes to 5 + 1 = 6. The delay comes
    // before the 0.5 s of movement, so half way is reached at 0.5 s, not at 0.25 s.
    tw::move(t, {1, 0, 0}, 0.5f).setRelative().setDelay(0.25f).setEase(Ease::Linear);
    testkit::runFor(w, 0.25f);
    EXPECT_FLOAT_EQ(t.position().x, 5);  // still in its delay
    testkit::runFor(w, 0.25f);
    EXPECT_FLOAT_EQ(t.position().x, 5.5f);
    testkit::runFor(w, 0.25f);
    EXPECT_FLOAT_EQ(t.position().x, 6);

    float v = 0;
    std::vector<float> seen;
    // The tween reads and writes the float only through these two functions. The setter also
    // records each value, so the snapping is checked on every write and not just on the final 10.
    tw::to<float>(
        w, [&] { return v; },
        [&](const float& x) {
            v = x;
            seen.push_back(x);
        },
        10.f, 1.f)
        .setSnapping()
        .setEase(Ease::Linear);
    testkit::runFor(w, 1);
    EXPECT_EQ(v, 10);
    for (float x : seen) EXPECT_EQ(x, std::round(x));
}

TEST(Tween, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
    World w(quietWorld());
    auto& g = object(w, "G");
    auto& r = object(w, "R");
    tw::moveLocalX(g, 1, 0.5f);
    tw::moveLocalX(r, 1, 0.5f).setRealTime();
    // Set before the first frame, so the game-time tween has not moved at all and can be compared
    // with 0 exactly.
    w.time().timeScale = 0;
    testkit::runFor(w, 1);
    EXPECT_EQ(g.localPosition().x, 0);
    EXPECT_EQ(r.localPosition().x, 1);
    w.time().timeScale = 1;
    // The frozen second used up none of its duration, so it still needs its full 0.5 s once the
    // clock runs again.
    testkit::runFor(w, 0.5f);
    EXPECT_EQ(g.localPosition().x, 1);
}

TEST(Tween, ADestroyedTargetKillsItsTweenWhichNeverTouchesItAgain) {
    World w(quietWorld());
    auto& o = w.createObject("O");
    auto& probe = o.addComponent<Probe>();
    int writes = 0;
    bool completed = false;
    // Naming the probe as the target ties the tween to it. The two functions hold a reference to
    // the component, so running either of them after its destruction would touch a dead object.
    auto ref = tw::to<float>(
                   w, probe, [&] { return float(probe.counter); },
                   [&](const float& v) {
                       ++writes;
                       probe.counter = int(v);
                   },
                   100.f, 1.f)
                   .onComplete([&] { completed = true; });
    auto moving = tw::moveLocal(o.transform(), {1, 1, 1}, 1.f);
    testkit::runFor(w, 0.25f);
    // Shows that the tween was really running beforehand, otherwise the unchanged count later
    // would prove nothing.
    EXPECT_GT(writes, 0);
    w.destroy(o);
    w.frame(kDt);  // the destruction is carried out at the end of this frame
    // Counted only after the frame that carries out the destruction, since writes up to that
    // moment are allowed.
    const int before = writes;
    testkit::runFor(w, 2);
    EXPECT_EQ(writes, before);
    EXPECT_FALSE(ref.active());
    EXPECT_FALSE(moving.active());
    // A tween that dies with its target counts as killed, not as completed.
    EXPECT_FALSE(completed);
    EXPECT_EQ(tw::manager(w).count(), 0);
}

// A target tells its tweens of its destruction through a list they keep of themselves: tweens
// leaving it first (the oldest, one in the middle, the newest) or moved to another target must
// neither break it nor be told.
TEST(Tween, ATargetsDestructionKillsTheTweensStillTiedToItAndNoOthers) {
    World w(quietWorld());
    auto& a = object(w, "A");
    auto& b = object(w, "B");
    auto oldest = tw::moveLocalX(a, 1, 1);
    auto kept = tw::moveLocalY(a, 1, 1);
    auto middle = tw::moveLocalZ(a, 1, 1);
    auto moved = tw::moveLocalX(b, 1, 1).setTarget(a);  // writes B, dies with A
    auto movedAway = tw::moveLocalY(b, 1, 1).setTarget(a).setTarget(b);
    auto alsoKept = tw::moveLocalZ(a, 2, 1);
    auto newest = tw::moveLocalY(a, 2, 1);
    testkit::runFor(w, 0.25f);
    oldest.kill();
    middle.kill();
    newest.kill();
    w.frame(kDt);  // the killed ones are freed by this pass
    w.destroy(a.gameObject());
    w.frame(kDt);
    const glm::vec3 bAt = b.localPosition();
    testkit::runFor(w, 0.25f);
    EXPECT_FALSE(kept.active());
    EXPECT_FALSE(alsoKept.active());
    EXPECT_FALSE(moved.active());
    EXPECT_EQ(b.localPosition().x, bAt.x);
    EXPECT_TRUE(movedAway.active());
    EXPECT_GT(b.localPosition().y, bAt.y);
    EXPECT_EQ(tw::manager(w).count(), 1);
    w.destroy(b.gameObject());
    w.frame(kDt);
    w.frame(kDt);
    EXPECT_FALSE(movedAway.active());
    EXPECT_EQ(tw::manager(w).count(), 0);
}

TEST(Tween, KillWithOrWithoutCompletingAndKillAll) {
    World w(quietWorld());
    auto& a = object(w, "A");
    auto& b = object(w, "B");
    auto& c = object(w, "C");
    int completions = 0;
    auto ra = tw::moveLocalX(a, 1, 1).onComplete([&] { ++completions; });
    auto rb = tw::moveLocalX(b, 1, 1).onComplete([&] { ++completions; });
    auto seq = tw::sequence(w);
    // The append hands back the sequence, so this callback belongs to the sequence and not to the
    // member.
    seq.append(tw::moveLocalX(c, 1, 1)).onComplete([&] { ++completions; });
    testkit::runFor(w, 0.25f);
    ra.kill(true);  // jumps to the end and completes
    EXPECT_EQ(a.localPosition().x, 1);
    EXPECT_EQ(completions, 1);
    // The positions are noted before the kill, so the comparison also catches a kill that jumps to
    // the end.
    const float bx = b.localPosition().x;
    const float cx = c.localPosition().x;
    tw::killAll(w);
    testkit::runFor(w, 1);
    EXPECT_EQ(b.localPosition().x, bx);  // stopped where they were
    EXPECT_EQ(c.localPosition().x, cx);
    EXPECT_GT(bx, 0);
    // Still the one from the completing kill: stopping everything fires no completion callbacks.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(rb.active());
    EXPECT_FALSE(seq.active());
    EXPECT_EQ(tw::manager(w).count(), 0);
    rb.kill();  // a gone reference does nothing
    rb.restart();
}

TEST(Tween, KillAllFromInsideACallbackStopsEverythingElse) {
    World w(quietWorld());
    auto& a = object(w, "A");
    auto& b = object(w, "B");
    // The kill arrives while the tweens are being updated, so the update has to cope with all of
    // them, including the one now reporting, being killed under it.
    tw::moveLocalX(a, 1, 0.25f).onComplete([&] { tw::killAll(w); });
    tw::moveLocalX(b, 1, 1);
    testkit::runFor(w, 0.5f);
    const float bx = b.localPosition().x;
    testkit::runFor(w, 1);
    EXPECT_EQ(b.localPosition().x, bx);
    // Below 1 means the second tween was stopped part way and not finished by the kill.
    EXPECT_LT(bx, 1);
}

// The pool frees killed tweens (and with them what their callbacks hold) only after a pass
// that saw a kill; every way of killing must be seen.
TEST(Tween, AKilledTweenLetsGoOfItsCallbacksAtTheNextStepHoweverItWasKilled) {
    World w(quietWorld());
    auto& a = object(w, "A");
    const auto held = std::make_shared<int>(0);
    auto fromOutside = tw::moveLocalX(a, 1, 1).onComplete([held] {});
    auto byACallback = tw::moveLocalY(a, 1, 1).onComplete([held] {});
    // Made after its victim, so the victim was already stepped in the pass that kills it.
    tw::moveLocalZ(a, 1, kDt).onComplete([byACallback]() mutable { byACallback.kill(); });
    auto seq = tw::sequence(w);
    seq.append(tw::moveLocalX(a, 2, 1).onComplete([held] {}));
    auto finished = tw::moveLocalY(a, 2, kDt).onComplete([held] {});
    testkit::runFor(w, 2 * kDt);
    EXPECT_FALSE(byACallback.active());
    EXPECT_FALSE(finished.active());
    EXPECT_EQ(held.use_count(), 3);  // the one outside, the sequence's member
    fromOutside.kill();
    seq.kill();
    testkit::runFor(w, kDt);
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(tw::manager(w).count(), 0);
}

TEST(Tween, WithoutAutoKillACompletedTweenStaysToBeReplayedOrRewound) {
    World w(quietWorld());
    auto& t = object(w);
    int completions = 0;
    auto ref = tw::moveLocalX(t, 2, 0.5f).setAutoKill(false).onComplete([&] { ++completions; });
    testkit::runFor(w, 1);
    EXPECT_TRUE(ref.active());
    EXPECT_TRUE(ref.isComplete());
    EXPECT_EQ(t.localPosition().x, 2);
    // Restarting needs the reference to be still active, which holds here only because auto-kill
    // is off.
    ref.restart();
    // A single frame is enough to tell a replay from a tween still resting at its end: x must lie
    // strictly between 0 and 2.
    w.frame(kDt);
    EXPECT_GT(t.localPosition().x, 0);
    EXPECT_LT(t.localPosition().x, 2);
    testkit::runFor(w, 0.5f);
    EXPECT_EQ(t.localPosition().x, 2);
    // The replay reports its completion again, once for each run.
    EXPECT_EQ(completions, 2);
    ref.rewind();
    EXPECT_EQ(t.localPosition().x, 0);
    testkit::runFor(w, 1);
    EXPECT_EQ(t.localPosition().x, 0);  // paused at the start
}

TEST(Tween, RewindAllPutsStandAloneTweensOfATargetBackIncludingDelaysAndLeavesSequences) {
    World w(quietWorld());
    auto& t = object(w);
    auto& other = object(w, "Other");
    t.setLocalScale({1, 1, 1});
    auto grow = tw::scale(t, {2, 2, 2}, 1);
    auto late = tw::moveLocalX(t, 5, 1).setDelay(0.5f);
    auto seq = tw::sequence(w);
    seq.append(tw::moveLocalY(t, 3, 1));
    auto unrelated = tw::moveLocalX(other, 1, 1);
    // At 0.75 s the delayed move has had 0.25 s of actual movement, so there is something to undo
    // on both scale and x.
    testkit::runFor(w, 0.75f);
    EXPECT_GT(t.localPosition().x, 0);
    // Counts the scale tween and the delayed move. The sequence's member has the same target but
    // is left alone, and the tween on the other object has nothing to do with this call.
    EXPECT_EQ(tw::rewindAll(t), 2);
    EXPECT_EQ(t.localScale(), glm::vec3(1));
    EXPECT_EQ(t.localPosition().x, 0);
    const float y = t.localPosition().y;
    EXPECT_GT(y, 0);
    testkit::runFor(w, 0.5f);
    EXPECT_EQ(t.localScale(), glm::vec3(1));  // paused at the start
    EXPECT_EQ(t.localPosition().x, 0);
    EXPECT_GT(t.localPosition().y, y);  // the sequence went on
    EXPECT_GT(other.localPosition().x, 0.5f);
    // Played again, the delay comes first again.
    late.play();
    // Half of the 0.5 s delay has passed, so x has not moved yet.
    testkit::runFor(w, 0.25f);
    EXPECT_EQ(t.localPosition().x, 0);
    // 1.5 s in total since play: 0.5 s of delay and the full second of movement.
    testkit::runFor(w, 1.25f);
    EXPECT_EQ(t.localPosition().x, 5);
    EXPECT_TRUE(grow.active());  // rewound tweens stay, paused
}

TEST(Tween, LookAtAndRotationModes) {
    World w(quietWorld());
    auto& t = object(w, "Look");
    t.setPosition({0, 0, 0});
    tw::lookAt(t, {10, 0, 0}, 0.25f);
    auto& spin = object(w, "Spin");
    // Turns 90° per second without end, each loop adding to the last: 45° after half a second and
    // 270° after three.
    tw::rotate(spin, {0, 90, 0}, 1, tw::RotateMode::FastBeyond360)
        .setRelative()
        .setEase(Ease::Linear)
        .setLoops(-1, LoopType::Incremental);
    auto& fast = object(w, "Fast");
    // Half way, 75 % of -90° is -67.5°, which gives a forward x of about -0.92. Going the long way
    // round would be at 202.5° with about -0.38, so the limit of -0.5 tells the two apart.
    tw::rotate(fast, {0, 270, 0}, 1);
    testkit::runFor(w, 0.5f);
    EXPECT_NEAR(t.forward().x, 1, 1e-4f);
    EXPECT_NEAR(spin.eulerAngles().y, 45, 1e-3f);
    // The shortest way to 270° is a quarter turn backwards: half way (out-quad: 75 %) the
    // forward axis points between +z and -x.
    EXPECT_LT(fast.forward().x, -0.5f);
    testkit::runFor(w, 2.5f);
    EXPECT_NEAR(spin.eulerAngles().y, 270, 1e-2f);  // beyond 360 in all: 3 × 90 so far
    EXPECT_NEAR(fast.eulerAngles().y, 270, 1e-3f);
}

TEST(Tween, MaterialColourAndFlash) {
    World w(quietWorld());
    engine::Material m;
    m.color = {1, 1, 1, 1};
    const engine::Color red{0.9372549f, 0.3882353f, 0.3490196f, 1};
    // Two flashes go to red and back within 0.125 s, which is 8 frames. Auto-kill is off so that
    // the completed tween can still be asked about its state.
    auto ref = tw::color(w, m, red, 0.125f).setEase(Ease::InFlash, 2, 0).setAutoKill(false);
    float minG = 1;
    for (int i = 0; i < 8; ++i) {
        w.frame(kDt);
        // The end colour equals the start colour, so the lowest green seen on the way is the only
        // trace of the flash. Red has a green of about 0.39, and 0.6 lies roughly two thirds of
        // the way there.
        minG = std::min(minG, m.color.g);
    }
    EXPECT_LT(minG, 0.6f);  // it did flash towards red
    EXPECT_TRUE(ref.isComplete());
    EXPECT_EQ(m.color, (engine::Color{1, 1, 1, 1}));  // two flashes end on the start colour
    // The flash tween still exists but is complete, so it must not write its alpha of 1 over the
    // fade.
    tw::fade(w, m, 0, 0.25f);
    testkit::runFor(w, 0.25f);
    EXPECT_EQ(m.color.a, 0);
}

// Each axis writes its own coordinate only, of the world position or of the local one (a child
// of a turned, moved parent tells them apart); an axis past z is refused when the tween is made.
TEST(Tween, AxisMovesWriteTheirOwnCoordinateOfTheWorldOrLocalPosition) {
    World w(quietWorld());
    auto& parent = object(w, "P");
    parent.setPosition({10, 20, 30});
    parent.setLocalEulerAngles({0, 90, 0});
    for (int axis = 0; axis < 3; ++axis) {
        for (bool local : {false, true}) {
            SCOPED_TRACE(testing::Message() << "axis " << axis << (local ? " local" : " world"));
            auto& c = object(w, "C");
            c.setParent(&parent, false);
            c.setLocalPosition({1, 2, 3});
            const glm::vec3 before = local ? c.localPosition() : c.position();
            local ? tw::moveLocalAxis(c, axis, 7, 0.5f) : tw::moveAxis(c, axis, 7, 0.5f);
            testkit::runFor(w, 0.5f);
            glm::vec3 want = before;
            want[axis] = 7;
            const glm::vec3 got = local ? c.localPosition() : c.position();
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << "coordinate " << i;
        }
    }
    auto& o = object(w);
    EXPECT_THROW(tw::moveAxis(o, 3, 1, 1), std::out_of_range);
    EXPECT_THROW(tw::moveLocalAxis(o, -1, 1, 1), std::out_of_range);
    EXPECT_EQ(tw::manager(w).count(), 0);
}

// A setter that throws in the middle of a loop (the steady step, not a start or an end) is
// logged and kills its tween; the frame goes on, and so do the other tweens.
TEST(Tween, ASetterThrowingMidLoopKillsItsTweenAndTheOthersPlayOn) {
    ExpectErrors expected("tween callback failed: setter broke");
    World w(quietWorld());
    auto& other = object(w);
    int writes = 0;
    float value = 0;
    auto broken = tw::to<float>(
        w, [&] { return value; },
        [&](const float& v) {
            if (++writes == 3) throw std::runtime_error("setter broke");
            value = v;
        },
        1.f, 1.f);
    auto fine = tw::moveLocalX(other, 1, 1).setEase(Ease::Linear);
    testkit::runFor(w, 0.25f);
    EXPECT_EQ(writes, 3);
    EXPECT_FALSE(broken.active());
    EXPECT_TRUE(w.log().contains(engine::LogLevel::Error, "setter broke"));
    testkit::runFor(w, 1.f);
    EXPECT_EQ(writes, 3);  // never written again
    EXPECT_EQ(other.localPosition().x, 1.f);
    EXPECT_FALSE(fine.active());
}

// A linear walk that has been playing takes a short step that skips the checks of its options;
// every change to them mid-play must still be seen from the next step on.
TEST(Tween, AWalkSeesEveryChangeToItsTimelineMadeWhilePlaying) {
    struct Case {
        const char* name;
        float delay;
        float before;  // seconds played before the change
        void (*change)(tw::TweenRef&);
        float after;  // seconds played after it
        float x;
    };
    const Case cases[] = {
        // The delay is waited out again, from the start.
        {"longer delay", 0, 0.25f, [](tw::TweenRef& r) { r.setDelay(1); }, 0.5f, 2.5f},
        {"new ease", 0, 0.25f, [](tw::TweenRef& r) { r.setEase(Ease::InQuad); }, 0.5f, 5.625f},
        // In the second loop of two: a yoyo plays it backwards.
        {"yoyo", 0, 1.25f, [](tw::TweenRef& r) { r.setLoops(2, LoopType::Yoyo); }, 0.5f, 2.5f},
        // Rewound and played again, the delay comes first again.
        {"rewound", 0.5f, 1.f,
         [](tw::TweenRef& r) {
             r.rewind();
             r.play();
         },
         0.25f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(quietWorld());
        auto& t = object(w);
        auto walk = tw::moveLocalX(t, 10, 1).setEase(Ease::Linear).setLoops(2).setDelay(c.delay);
        testkit::runFor(w, c.before, kDt);
        c.change(walk);
        testkit::runFor(w, c.after, kDt);
        EXPECT_FLOAT_EQ(t.localPosition().x, c.x);
    }
}

// The callbacks and an ease's overshoot share a block made when the first of them is set: either
// order keeps both, and going back to the default overshoot once the block exists takes effect.
TEST(Tween, AnEasesOvershootAndTheCallbacksKeepEachOtherWhicheverIsSetFirst) {
    struct Case {
        bool callbackFirst;
        float overshoot;  // the last one set
    };
    for (const Case c : {Case{true, 3}, Case{false, 3}, Case{true, tw::kDefaultOvershoot},
                         Case{false, tw::kDefaultOvershoot}}) {
        SCOPED_TRACE(testing::Message() << c.callbackFirst << " " << c.overshoot);
        World w(quietWorld());
        float v = 0;
        bool done = false;
        auto ref = tw::to<float>(
            w, [&] { return v; }, [&](const float& x) { v = x; }, 1.f, 1.f);
        if (c.callbackFirst) ref.onComplete([&] { done = true; });
        ref.setEase(Ease::OutBack, 3);
        ref.setEase(Ease::OutBack, c.overshoot);
        if (!c.callbackFirst) ref.onComplete([&] { done = true; });
        testkit::runFor(w, 0.5f);
        EXPECT_FLOAT_EQ(v, tw::evaluate(Ease::OutBack, 0.5f, c.overshoot));
        testkit::runFor(w, 0.5f);
        EXPECT_TRUE(done);
    }
}
