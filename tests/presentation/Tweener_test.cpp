// The tween kit on a running world: the punch loop's replacement, the enable-time loops, the
// move-then-disable/destroy completions, the move loop and the colour fade.
#include <gtest/gtest.h>

#include "engine/probe.h"
#include "engine/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "presentation/Tweener.h"

using engine::World;
namespace tw = engine::tween;

namespace {

// An inactive object carrying a Tweener, so a test sets its flags before the first enable.
Tweener& tweenerOn(World& w, const char* name = "T") {
    engine::GameObject& o = w.createObject(name);
    o.setActive(false);
    return o.addComponent<Tweener>();
}

}  // namespace

TEST(Tweener, PunchLoopTwiceLeavesOneLoopAndKillSequenceStopsIt) {
    World w(quietWorld());
    Tweener& t = tweenerOn(w);
    t.gameObject().setActive(true);
    t.KillSequence();  // nothing to kill yet
    t.PunchLoop({0.5f, 0.5f, 0.5f}, 1, 1, 0.5f);
    testkit::runFor(w, 0.25f);
    t.PunchLoop({0.5f, 0.5f, 0.5f}, 1, 1, 0.5f);
    // The first sequence and its member are gone; one sequence with one punch is left.
    EXPECT_EQ(tw::manager(w).count(), 2);
    testkit::runFor(w, 2.1f);
    EXPECT_EQ(tw::manager(w).count(), 2);  // endless: it never completes
    EXPECT_NE(t.transform().localScale(), glm::vec3(1));
    t.KillSequence();
    const glm::vec3 held = t.transform().localScale();
    testkit::runFor(w, 0.5f);
    EXPECT_EQ(tw::manager(w).count(), 0);
    EXPECT_EQ(t.transform().localScale(), held);  // killed, not completed
    t.KillSequence();                             // a dead sequence is harmless
}

TEST(Tweener, EnableStartsTheFlaggedLoopsEveryTime) {
    World w(quietWorld());
    Tweener& none = tweenerOn(w, "None");
    none.gameObject().setActive(true);
    testkit::runFor(w, 0.1f);
    EXPECT_EQ(tw::manager(w).count(), 0);

    Tweener& both = tweenerOn(w, "Both");
    both.punchLoop = true;
    both.rotateLoop = true;
    both.rotateLoopVector = {0, 90, 0};
    both.gameObject().setActive(true);
    EXPECT_EQ(tw::manager(w).count(), 3);  // sequence + punch, rotation
    // One relative turn of 90 degrees every 2 s, linear.
    testkit::runFor(w, 1.0f);
    EXPECT_NEAR(both.transform().eulerAngles().y, 45, 0.05f);
    // The default punch loop lasts 1 s per punch and starts again from the start scale.
    EXPECT_NEAR(both.transform().localScale().x, 1, 1e-4f);
    testkit::runFor(w, 0.1f);
    EXPECT_GT(both.transform().localScale().x, 1);
    // Re-enabling replaces the punch loop (killed) and adds another rotation.
    both.gameObject().setActive(false);
    both.gameObject().setActive(true);
    EXPECT_EQ(tw::manager(w).count(), 4);
}

TEST(Tweener, MoveAndDisableOrDestroyActOnlyAtCompletion) {
    World w(quietWorld());
    Tweener& a = tweenerOn(w, "A");
    Tweener& b = tweenerOn(w, "B");
    a.gameObject().setActive(true);
    b.gameObject().setActive(true);
    engine::Handle<engine::GameObject> bObject(b.gameObject());
    a.MoveAndDisable({0, 3, 0}, 0.5f);
    b.MoveAndDestroy({0, 3, 0}, 0.5f);
    testkit::runFor(w, 0.25f);
    EXPECT_TRUE(a.gameObject().activeSelf());
    EXPECT_TRUE(bObject);
    testkit::runFor(w, 0.25f);
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_EQ(a.transform().localPosition(), glm::vec3(0, 3, 0));
    EXPECT_FALSE(bObject);
}

TEST(Tweener, MoveLoopGoesOutAndBackForEver) {
    World w(quietWorld());
    Tweener& t = tweenerOn(w);
    t.gameObject().setActive(true);
    t.MoveLoop(2, 1);
    for (int round = 0; round < 3; ++round) {
        testkit::runFor(w, 1);
        EXPECT_FLOAT_EQ(t.transform().localPosition().x, 2);
        testkit::runFor(w, 1);
        EXPECT_FLOAT_EQ(t.transform().localPosition().x, 0);
    }
}

TEST(Tweener, FadeColorTweensEveryChannelOfTheImageAndRotateFacesAPoint) {
    World w(quietWorld());
    Tweener& t = tweenerOn(w);
    t.image = &t.gameObject().addComponent<engine::Image>();
    t.gameObject().setActive(true);
    t.FadeColor({0, 0.5f, 1, 0}, 0.5f);
    testkit::runFor(w, 0.5f);
    EXPECT_EQ(t.image->color, (engine::Color{0, 0.5f, 1, 0}));

    t.Rotate({0, 0, -5});
    const glm::vec3 f = t.transform().forward();
    EXPECT_NEAR(f.z, -1, 1e-5f);
    EXPECT_EQ(tw::manager(w).count(), 0);  // no tween for a look-at
}

TEST(Tweener, OperationsAreBindableWithTheirArguments) {
    World w(quietWorld());
    Tweener& t = tweenerOn(w);
    t.gameObject().setActive(true);
    using engine::Value;
    const auto& type = engine::TypeRegistry::instance().of<Tweener>();
    struct Case {
        const char* op;
        const char* takes;
    };
    for (const Case& c :
         {Case{"Move", "(vector3, float)"}, Case{"MoveLoop", "(float, float)"},
          Case{"RotateLoop", "(vector3, float)"}, Case{"MoveAndDestroy", "(vector3, float)"},
          Case{"Rotate", "vector3"}, Case{"Punch", "(vector3, float, int, float)"},
          Case{"FadeColor", "(colour, float)"}}) {
        const engine::OpInfo* op = type.findOp(c.op);
        ASSERT_NE(op, nullptr) << c.op;
        EXPECT_EQ(op->signature(), c.takes) << c.op;
    }
    type.findOp("Move")->call(t, std::vector<Value>{Value(glm::vec3(0, 2, 0)), Value(0.5f)});
    testkit::runFor(w, 0.6f);
    EXPECT_NEAR(t.transform().position().y, 2, 1e-4);
    // A list that does not fit the operation is refused before anything moves.
    EXPECT_THROW(type.findOp("Move")->call(t, std::vector<Value>{Value(0.5f)}),
                 std::invalid_argument);
}
