// Sequences: members one after the other, intervals and callbacks in order, loops, and killing
// without completing.
#include <gtest/gtest.h>

#include "engine/probe.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"

using engine::World;
namespace tw = engine::tween;

// The times below are picked to land inside a member or exactly on a boundary between two, where
// the order of callbacks and start values matters.
TEST(Sequence, PlaysMembersInOrderEachFromWhereThePreviousLeftIt) {
    World w(quietWorld());
    auto& t = w.createObject("Enemy").transform();
    t.setPosition({0, 0, 20});
    std::vector<std::string> log;
    auto seq = tw::sequence(w);
    seq.append(
           tw::moveZ(t, 10, 0.5f).setEase(tw::Ease::Linear).onComplete([&] { log.push_back("z"); }))
        .appendInterval(0.25f)
        .appendCallback([&] { log.push_back("call"); })
        .append(tw::move(t, {4, 0, 0}, 0.5f).setEase(tw::Ease::Linear).onComplete([&] {
            log.push_back("move");
        }));
    seq.onComplete([&] { log.push_back("sequence"); });
    // 0.5 + 0.25 + 0.5: the callback takes up no time.
    EXPECT_FLOAT_EQ(seq.fullDuration(), 1.25f);
    testkit::runFor(w, 0.25f);
    EXPECT_FLOAT_EQ(t.position().z, 15);
    EXPECT_EQ(t.position().x, 0);  // the second move has not started
    // This reaches 0.75 s, exactly where the interval ends. The callback has fired, but the second
    // move has not yet shifted anything.
    testkit::runFor(w, 0.5f);
    EXPECT_EQ(t.position(), glm::vec3(0, 0, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"z", "call"}));
    // At 1.0 s the second move is half done: x is half of 4, and z is half way from 10, not from
    // the 20 it had when the sequence was built.
    testkit::runFor(w, 0.25f);
    // The last stretch starts from where the first one ended.
    EXPECT_NEAR(t.position().x, 2, 1e-5f);
    EXPECT_NEAR(t.position().z, 5, 1e-5f);
    testkit::runFor(w, 0.25f);
    EXPECT_EQ(t.position(), glm::vec3(4, 0, 0));
    // The last member reports its completion before the sequence does.
    EXPECT_EQ(log, (std::vector<std::string>{"z", "call", "move", "sequence"}));
    EXPECT_FALSE(seq.active());
    EXPECT_EQ(tw::manager(w).count(), 0);
}

TEST(Sequence, KilledWithoutCompletingStopsWhatRunsAndFiresNothing) {
    World w(quietWorld());
    auto& t = w.createObject("O").transform();
    bool any = false;
    auto seq = tw::sequence(w);
    // Every member and the sequence itself set the same flag, so a single stray callback is enough
    // to fail the test.
    seq.append(tw::moveLocalX(t, 1, 0.5f).onComplete([&] { any = true; }))
        .append(tw::moveLocalY(t, 1, 0.5f).onComplete([&] { any = true; }))
        .appendCallback([&] { any = true; });
    seq.onComplete([&] { any = true; });
    testkit::runFor(w, 0.25f);
    const glm::vec3 at = t.localPosition();
    seq.kill();
    seq.kill();  // twice is harmless
    // Two more seconds outlast the full one-second sequence, so a member that was still running
    // would show up as a changed position.
    testkit::runFor(w, 2);
    EXPECT_EQ(t.localPosition(), at);
    EXPECT_FALSE(any);
    EXPECT_EQ(tw::manager(w).count(), 0);
}

TEST(Sequence, LoopsReplayTheMembersFromTheirStarts) {
    World w(quietWorld());
    auto& t = w.createObject("O").transform();
    int loops = 0;
    auto seq = tw::sequence(w);
    seq.append(tw::moveLocalX(t, 1, 0.25f).setEase(tw::Ease::Linear))
        .append(tw::moveLocalY(t, 1, 0.25f).setEase(tw::Ease::Linear));
    seq.setLoops(3).onStepComplete([&] { ++loops; });
    // One loop takes 0.5 s, which leaves 0.125 s of the first member's 0.25 s: x is at one half.
    // That y reads 0 shows the second member was put back to its start when the new loop began.
    testkit::runFor(w, 0.625f);  // half way into the second loop's first member
    EXPECT_EQ(loops, 1);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.5f);
    EXPECT_EQ(t.localPosition().y, 0);
    // The total of 1.625 s runs past the three loops' 1.5 s, and the count must stop at 3.
    testkit::runFor(w, 1);
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 1, 0));
}

TEST(Sequence, AnEndlessMemberKeepsTheSequenceRunningAndAppendingTwiceIsRefused) {
    World w(quietWorld());
    auto& t = w.createObject("Button").transform();
    auto punch = tw::punchScale(t, {0.1f, 0.1f, 0.1f}, 0.25f, 1, 0.5f).setLoops(-1);
    auto seq = tw::sequence(w);
    seq.append(punch);
    auto other = tw::sequence(w);
    other.append(punch);  // already in a sequence
    // The refused append leaves both sequences as they were: the first still holds its member and
    // the second stays empty.
    EXPECT_TRUE(seq.sequence()->members().size() == 1);
    EXPECT_TRUE(other.sequence()->members().empty());
    // More than four rounds of the 0.25 s punch, so the sequence has had several chances to take
    // the end of a loop for its own end.
    testkit::runFor(w, 1.1f);
    EXPECT_TRUE(seq.isPlaying());
    // Rewinding the target leaves the punch alone: it sits in a sequence.
    EXPECT_EQ(tw::rewindAll(t), 0);
    // Killing the sequence takes its endless member with it. If the punch lived on by itself, the
    // scale would keep changing below.
    seq.kill();
    EXPECT_FALSE(punch.active());
    const glm::vec3 s = t.localScale();
    testkit::runFor(w, 0.5f);
    EXPECT_EQ(t.localScale(), s);
}
