// Routines, delayed calls and the time scale.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/probe.h"

using engine::World;

namespace {
constexpr float kDt = 1.f / 60;

// Counts before its first wait, so n is 1 as soon as startRoutine returns, then grows by one per
// resume. The loop has no end of its own and has to be stopped from outside. n is held by
// reference and must outlive the last resume.
engine::Routine countFrames(int& n) {
    for (;;) {
        ++n;
        co_await engine::nextFrame();
    }
}

// s and real are copied into the coroutine, but done stays a reference to the test's variable.
// Both waits have to share a type for the conditional expression.
engine::Routine waitThen(float s, bool real, bool& done) {
    co_await (real ? engine::realSeconds(s) : engine::seconds(s));
    done = true;
}
}  // namespace

TEST(Routines, FirstStepRunsInsideTheCallThenOncePerFrame) {
    World w(quietWorld());
    auto& p = w.createObject("O").addComponent<Probe>();
    int n = 0;
    p.startRoutine(countFrames(n));
    EXPECT_EQ(n, 1);
    w.frame(kDt);
    EXPECT_EQ(n, 2);
    w.frame(kDt);
    EXPECT_EQ(n, 3);
}

TEST(Routines, SecondsOfGameTimeEndOnTheFrameTheyAreReached) {
    World w(quietWorld());
    auto& p = w.createObject("O").addComponent<Probe>();
    bool done = false;
    p.startRoutine(waitThen(0.25f, false, done));
    // 14 frames make 0.233 s, still short of 0.25; the fifteenth reaches it.
    for (int i = 0; i < 14; ++i) w.frame(kDt);
    EXPECT_FALSE(done);
    w.frame(kDt);  // 15 frames of 1/60 s
    EXPECT_TRUE(done);
}

TEST(Routines, TimeScaleZeroFreezesGameTimeWaitsButNotRealTimeOnes) {
    World w(quietWorld());
    auto& p = w.createObject("O").addComponent<Probe>();
    bool game = false, real = false;
    p.startRoutine(waitThen(0.1f, false, game));
    p.startRoutine(waitThen(0.1f, true, real));
    w.time().timeScale = 0;
    // 20 frames are 0.33 s of unscaled time, enough for the real wait, while the game wait makes
    // no progress.
    for (int i = 0; i < 20; ++i) w.frame(kDt);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    EXPECT_EQ(w.time().time, 0);
    w.time().timeScale = 1;
    // The frozen wait still needs its full 0.1 s: six frames come to just about that, and the
    // seventh keeps rounding out of the result.
    for (int i = 0; i < 7; ++i) w.frame(kDt);
    EXPECT_TRUE(game);
}

TEST(Routines, StopWithOwnerDestructionOrDeactivationAndSeveralRunAtOnce) {
    World w(quietWorld());
    auto& o = w.createObject("O");
    auto& p = o.addComponent<Probe>();
    int a = 0, b = 0;
    p.startRoutine(countFrames(a));
    p.startRoutine(countFrames(b));
    w.frame(kDt);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    o.setActive(false);
    w.frame(kDt);
    EXPECT_EQ(a, 2);
    o.setActive(true);  // stopped routines do not come back
    w.frame(kDt);
    EXPECT_EQ(a, 2);
    int c = 0;
    p.startRoutine(countFrames(c));
    w.destroy(o);
    w.frame(kDt);  // destroyed at the end of this frame: it still ran once
    w.frame(kDt);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(w.routines().count(), 0u);
}

TEST(Routines, RoutineThatDeactivatesItsOwnObjectStopsCleanly) {
    World w(quietWorld());
    auto& o = w.createObject("O");
    auto& p = o.addComponent<Probe>();
    int after = 0;
    // Takes the object and the counter as parameters because a coroutine keeps its parameters in
    // its own frame, while captures would live in the lambda object and dangle if that went first.
    auto selfStop = [](engine::GameObject& obj, int& after) -> engine::Routine {
        co_await engine::nextFrame();
        // The routine is still running when its owner stops it, so its frame cannot be freed here;
        // it runs on to the next wait and is not resumed from there.
        obj.setActive(false);
        co_await engine::nextFrame();
        ++after;
    };
    p.startRoutine(selfStop(o, after));
    w.frame(kDt);
    w.frame(kDt);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(w.routines().count(), 0u);
}

TEST(DelayedCalls, CallTheNamedOperationAfterTheDelay) {
    ExpectErrors expected("has no operation NoSuchOp");
    World w(quietWorld());
    auto& p = w.createObject("O").addComponent<Probe>();
    p.invoke("Bump", 0.1f);
    // Five frames make 0.083 s; the sixth reaches 0.1.
    for (int i = 0; i < 5; ++i) w.frame(kDt);
    EXPECT_EQ(p.counter, 0);
    w.frame(kDt);
    EXPECT_EQ(p.counter, 1);
    p.invoke("NoSuchOp", 0);
    w.frame(kDt);
    EXPECT_TRUE(w.log().contains(engine::LogLevel::Error, "NoSuchOp"));
}

TEST(Frame, PhysicsStepsRunAtTheFixedRate) {
    World w(quietWorld());
    Journal j;
    auto& p = w.createObject("O").addComponent<Probe>();
    p.journal = &j;
    p.label = "p";
    p.recordFixed = true;
    w.frame(0.05f);  // two steps of 0.02
    int fixed = 0;
    for (auto& l : j.lines) fixed += l == "p:FixedUpdate";
    EXPECT_EQ(fixed, 2);
    // The first step's pending starts come before FixedUpdate.
    EXPECT_EQ(j.lines[0], "p:Start");
    EXPECT_EQ(j.lines[1], "p:FixedUpdate");
    j.clear();
    w.time().timeScale = 0;
    // Unscaled, this much time would be worth 25 steps of 0.02.
    w.frame(0.5f);
    for (auto& l : j.lines) EXPECT_NE(l, "p:FixedUpdate");
}

// However far a frame's clock jumps (a stall, a time scale that is not a number the game can
// run at), the frame runs a bounded number of physics steps and the game goes on.
TEST(Frame, OneFrameRunsAtMostItsShareOfPhysicsSteps) {
    World w(quietWorld());
    Journal j;
    auto& p = w.createObject("O").addComponent<Probe>();
    p.journal = &j;
    p.label = "p";
    p.recordFixed = true;
    // Clears the journal after counting, so each call answers for the frames since the previous
    // one.
    auto steps = [&] {
        int fixed = 0;
        for (auto& l : j.lines) fixed += l == "p:FixedUpdate";
        j.clear();
        return fixed;
    };
    // The extra 0.001 s keeps rounding from leaving the sum one step short of the limit.
    w.frame(engine::Time::kFixedDelta * engine::Time::kMostFixedSteps + 0.001f);
    EXPECT_EQ(steps(), engine::Time::kMostFixedSteps);
    w.frame(1e6f);
    EXPECT_EQ(steps(), engine::Time::kMostFixedSteps);
    w.frame(0.03f);  // the backlog was dropped, not carried
    EXPECT_EQ(steps(), 1);
    for (float scale : {INFINITY, 1e30f, NAN}) {
        SCOPED_TRACE(scale);
        w.time().timeScale = scale;
        w.frame(1.0f / 60.0f);
        EXPECT_LE(steps(), engine::Time::kMostFixedSteps);
        EXPECT_TRUE(std::isfinite(w.time().time));
        // A comparison with NaN is false, so this also proves that a NaN scale was replaced by a
        // number.
        EXPECT_LE(w.time().timeScale, engine::Time::kMaxTimeScale);
    }
    EXPECT_TRUE(w.log().contains(engine::LogLevel::Warning, "time scale inf is outside 0 to 100"));
}
