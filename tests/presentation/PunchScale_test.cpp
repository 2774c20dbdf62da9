// Hit punches that never add up, and the punch on start.
#include <gtest/gtest.h>

#include "engine/probe.h"
#include "engine/transform.h"
#include "engine/tween/tweens.h"
#include "presentation/PunchScale.h"

using engine::World;
namespace tw = engine::tween;

namespace {

PunchScale& punchable(World& w, bool onStart) {
    engine::GameObject& o = w.createObject("Enemy");
    // A scale of 2 tells a return to the earlier scale apart from a reset to 1.
    o.transform().setLocalScale({2, 2, 2});
    PunchScale& p = o.addComponent<PunchScale>();
    p.punchOnStart = onStart;
    p.punchVector = {0.5f, 0.5f, 0.5f};
    p.punchTime = 0.5f;
    p.vibrato = 5;
    p.elasticity = 1;
    return p;
}

}  // namespace

TEST(PunchScale, ThreeQuickHitsEndAtTheScaleBeforeTheFirst) {
    World w(quietWorld());
    PunchScale& p = punchable(w, false);
    // Frames run before the first hit, so the component has started and the hit lands on a settled
    // scale.
    testkit::runFor(w, 0.1f);
    p.Punch();
    testkit::runFor(w, 0.1f);
    EXPECT_NE(p.transform().localScale(), glm::vec3(2));
    // The hits come 0.1 s apart and a punch lasts 0.5 s, so this one and the next each cut into a
    // running punch. Taking the scale of that moment as the rest scale would end the test away
    // from 2.
    p.Punch();
    testkit::runFor(w, 0.1f);
    p.Punch();
    testkit::runFor(w, 0.6f);
    EXPECT_EQ(p.transform().localScale(), glm::vec3(2));
    EXPECT_EQ(tw::manager(w).count(), 0);  // cut-short punches do not linger
}

TEST(PunchScale, PunchesOnStartOnlyWhenAsked) {
    World w(quietWorld());
    PunchScale& quiet = punchable(w, false);
    PunchScale& eager = punchable(w, true);
    testkit::runFor(w, 0.1f);
    EXPECT_EQ(quiet.transform().localScale(), glm::vec3(2));
    EXPECT_NE(eager.transform().localScale(), glm::vec3(2));
    // Both enemies share the world, so the single tween is the eager one's.
    EXPECT_EQ(tw::manager(w).count(), 1);
}

TEST(PunchScale, LeavesTweensInsideSequencesAlone) {
    World w(quietWorld());
    PunchScale& p = punchable(w, false);
    // A walk inside a sequence keeps going through the hit.
    tw::SequenceRef walk = tw::sequence(w);
    // Linear ease makes the position easy to check: 4 units in 1 s puts x at 2 when the hit comes
    // and at 4 half a second later. A punch that killed every tween on the transform would leave x
    // at 2.
    walk.append(tw::moveLocalX(p.transform(), 4, 1).setEase(tw::Ease::Linear));
    testkit::runFor(w, 0.5f);
    p.Punch();
    EXPECT_FLOAT_EQ(p.transform().localPosition().x, 2);
    testkit::runFor(w, 0.5f);
    EXPECT_FLOAT_EQ(p.transform().localPosition().x, 4);
}
