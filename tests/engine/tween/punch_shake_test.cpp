// Punches and shakes: where they go, and that they always end exactly where they started.
#include <gtest/gtest.h>

#include "engine/probe.h"
#include "engine/tween/offset_path.h"
#include "engine/tween/tweens.h"

using engine::World;
namespace tw = engine::tween;

namespace {
// A power of two, so 64 frames add up to exactly one second and the checks for exact equality fall
// on the true end of a tween.
constexpr float kDt = 1.f / 64;
}

// Each case is checked twice: first on the bare path, then as a running scale tween, where the
// ease and the frame steps come in as well.
TEST(Punch, ReachesStartPlusPunchFirstSwingsBackAtMostElasticityAndEndsAtTheStart) {
    struct Case {
        int vibrato;
        float elasticity;
        tw::Ease ease;
    };
    // The cases cover a single swing, full elasticity, no elasticity at all, and an ease that
    // itself runs past 1 before it settles.
    for (Case c : {Case{1, 0.5f, tw::kDefaultEase}, Case{10, 1.f, tw::kDefaultEase},
                   Case{3, 0.f, tw::Ease::Linear}, Case{5, 0.3f, tw::Ease::OutBack}}) {
        SCOPED_TRACE(c.vibrato);
        // The path, sampled finely: first peak exactly the punch, no backward swing beyond
        // elasticity × punch, every later forward swing smaller.
        const glm::vec3 punch{0.4f, 0.2f, -0.6f};
        auto path = tw::OffsetPath::punch(punch, c.vibrato, c.elasticity);
        float most = 0, least = 0, firstPeakAt = -1;
        for (int i = 0; i <= 10000; ++i) {
            // Dividing by the punch gives a plain ratio: 1 is the full punch, 0 the start, and
            // negative values are the backward swing.
            const float along = path.at(i / 10000.f).x / punch.x;
            most = std::max(most, along);
            if (firstPeakAt < 0 && along >= 1 - 1e-6f) firstPeakAt = i / 10000.f;
            least = std::min(least, along);
        }
        EXPECT_EQ(path.keys().at(1), punch);
        EXPECT_NEAR(most, 1, 1e-5f);
        // The first peak falls within half of one vibration: by 0.5 for a vibrato of 1, by 0.05
        // for 10. The slack covers the sampling step of 0.0001.
        EXPECT_LT(firstPeakAt, 1.f / (2 * c.vibrato) + 1e-3f);
        EXPECT_GE(least, -c.elasticity - 1e-6f);
        // Without elasticity there is no backward swing to look for. Otherwise it must be clearly
        // visible: with 0.5 it has to pass -0.2 but not -0.5.
        if (c.elasticity > 0) {
            EXPECT_LT(least, -c.elasticity * 0.4f);
        }

        World w(quietWorld());
        auto& t = w.createObject("O").transform();
        // None of these values has an exact float form, so adding an offset and taking it off
        // again could miss the start by a rounding error. The exact comparison after the last
        // frame rules that out.
        const glm::vec3 s0{1.1f, 0.7f, 1.3f};
        t.setLocalScale(s0);
        tw::punchScale(t, punch, 1, c.vibrato, c.elasticity).setEase(c.ease);
        // Without this flag a tween that never ran would pass, since start and end are the same.
        bool moved = false;
        for (int i = 0; i < 64; ++i) {
            w.frame(kDt);
            moved = moved || t.localScale() != s0;
            EXPECT_LE((t.localScale().x - s0.x) / punch.x, 1 + 1e-5f);
        }
        EXPECT_TRUE(moved);
        EXPECT_EQ(t.localScale(), s0);
        EXPECT_EQ(tw::manager(w).count(), 0);
    }
}

TEST(Punch, ThreeHitsWithinOnePunchTimeEndAtTheOriginalScale) {
    World w(quietWorld());
    auto& t = w.createObject("Enemy").transform();
    const glm::vec3 s0{0.8f, 1.2f, 0.9f};
    t.setLocalScale(s0);
    // An endless walk in a sequence on the same transform must not be disturbed by the rewinds.
    auto walk = tw::sequence(w);
    walk.append(tw::moveLocalZ(t, 10, 100).setEase(tw::Ease::Linear));
    // The rewind must come first: a punch ends at the scale it started from, so one begun on a
    // half-punched scale would leave the enemy at that size for good.
    auto hit = [&] {
        tw::rewindAll(t);
        tw::punchScale(t, {0.3f, 0.3f, 0.3f}, 0.5f, 4, 0.5f);
    };
    // The hits fall at frames 0, 6 and 13, all within the 32 frames that one punch lasts. The 40
    // frames after the last hit let it finish.
    hit();
    for (int i = 0; i < 6; ++i) w.frame(kDt);
    hit();
    for (int i = 0; i < 7; ++i) w.frame(kDt);
    hit();
    for (int i = 0; i < 40; ++i) w.frame(kDt);
    EXPECT_EQ(t.localScale(), s0);
    // The walk covers 10 units in 100 seconds, a tenth of a unit per second, over all 6 + 7 + 40 =
    // 53 frames.
    EXPECT_NEAR(t.localPosition().z, 53 * kDt / 10, 1e-4f);
    EXPECT_TRUE(walk.isPlaying());
}

TEST(Punch, PositionPunchAndAnEndlessRestartLoopComeBackEachTime) {
    World w(quietWorld());
    auto& t = w.createObject("O").transform();
    t.setLocalPosition({1, 2, 3});
    tw::punchPosition(t, {0, 1, 0}, 0.25f, 2, 0.5f);
    auto& b = w.createObject("Button").transform();
    auto loop = tw::punchScale(b, {0.1f, 0.1f, 0.1f}, 0.25f, 1, 0.5f).setLoops(-1);
    int loops = 0;
    loop.onStepComplete([&] {
        ++loops;
        // The callback runs once the loop's last value is written, so it must see the original
        // scale each time.
        EXPECT_EQ(b.localScale(), glm::vec3(1));
    });
    for (int i = 0; i < 64; ++i) w.frame(kDt);
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 3));
    // One loop of 0.25 s takes 16 frames, so 64 frames complete exactly four.
    EXPECT_EQ(loops, 4);
    EXPECT_TRUE(loop.isPlaying());
}

TEST(Shake, EndsAtTheStartAndLeavesAxesOfZeroStrengthAlone) {
    for (auto mode : {tw::ShakeMode::Random, tw::ShakeMode::Harmonic}) {
        for (bool fade : {true, false}) {
            World w(quietWorld());
            auto& t = w.createObject("Camera").transform();
            const glm::vec3 p0{0.3f, 5.f, -7.1f};
            t.setPosition(p0);
            // Only z has any strength, so x and y are compared exactly below, with no tolerance
            // for rounding.
            tw::shakePosition(t, 0.25f, {0, 0, 1}, 10, 15, false, fade, mode);
            float moved = 0;
            // 16 frames of 1/64 s are the whole 0.25 s, so the check after the loop sees the
            // finished shake.
            for (int i = 0; i < 16; ++i) {
                w.frame(kDt);
                EXPECT_EQ(t.position().x, p0.x);
                EXPECT_EQ(t.position().y, p0.y);
                EXPECT_LE(std::abs(t.position().z - p0.z), 1 + 1e-5f);
                moved = std::max(moved, std::abs(t.position().z - p0.z));
            }
            EXPECT_GT(moved, 0.05f);
            EXPECT_EQ(t.position(), p0);
        }
    }
}

TEST(Shake, SnappingWritesWholeNumbers) {
    World w(quietWorld());
    auto& t = w.createObject("O").transform();
    tw::shakePosition(t, 0.5f, {3, 3, 3}, 8, 90, true);
    // The 32 frames include the last one, so the end value is held to whole numbers too.
    for (int i = 0; i < 32; ++i) {
        w.frame(kDt);
        EXPECT_EQ(t.position(), glm::round(t.position()));
    }
    EXPECT_EQ(t.position(), glm::vec3(0));
}
