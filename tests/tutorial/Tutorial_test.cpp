// The first-play tutorial: what each stored step restores, the steps driven by the board, the
// soldiers and the kills, the 15-coin threshold, the ball search and the hand hint's timing.
#include <gtest/gtest.h>

#include "board/MergeGrid.h"
#include "core/EnemyChannels.h"
#include "core/SoldierCellChannels.h"
#include "tutorial/tutorial_fixture.h"

namespace {

// Drives the tutorial from outside by raising the three static channels it reacts to: an element
// added, a gun attached and an enemy's money. Each test builds a TutorialWorld with chosen coins,
// stored step and balls, raises channels, and then compares the stored step, the state name, the
// start button, the pulse and the hand. Reactions are checked right after a raise, while the
// hand's animation is checked after letting time run. The stored step is a number and the state a
// name, and the first test ties the two together.
void Added() {
    MergeGrid::addCellEvent.raise();
}
void Attached() {
    SoldierCellChannels::attachGunEvent.raise();
}
void Killed() {
    EnemyChannels::enemyMoneyEvent.raise();
}

std::string StateName(const TutorialWorld& w) {
    return w.field("state");
}

// Compares by component with a tolerance of 0.001, since animated positions carry rounding errors.
void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

}  // namespace

TEST(Tutorial, EachStoredStepRestoresItsStateStartButtonPulseAndKillListener) {
    struct Case {
        std::optional<int> stored;
        TutoStates scene;
        const char* state;
        bool startShown, pulsing;
        // True for stored step 3 alone: the other steps must ignore the kill even though 20 coins
        // are above the threshold.
        bool killPasses;  // a kill with 20 coins moves on to the second buy
    };
    // The rows with 0 and 7 show that these numbers leave the scene's own state in place: 0 with
    // MergeGun stays MergeGun, and 7 with AttachGun stays AttachGun. They differ in the start
    // button, which is hidden for 0 and shown for 7. Row 3 does not pulse despite its 20 coins,
    // because the coins are looked at on an event and not at the start.
    const TutoStates F = TutoStates::FirstBuy;
    const Case cases[] = {
        {std::nullopt, F, "FirstBuy", false, true, false},
        {0, F, "FirstBuy", false, true, false},
        {1, F, "FirstBuy", false, true, false},
        {2, F, "AttachGun", false, false, false},
        {3, F, "SecondBuy", true, false, true},
        {4, F, "SecondBuyReady", true, false, false},
        {5, F, "MergeGun", true, false, false},
        {6, F, "Done", true, false, false},
        {7, F, "FirstBuy", true, true, false},
        {7, TutoStates::AttachGun, "AttachGun", true, false, false},
        {0, TutoStates::MergeGun, "MergeGun", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.stored ? *c.stored : -1) << " " << c.state);
        // A fresh world for each row, so no listener or stored step carries over from the row
        // before.
        TutorialWorld w({.coins = 20, .stored = c.stored, .sceneState = c.scene});
        w.frames(2);
        EXPECT_EQ(StateName(w), c.state);
        EXPECT_EQ(w.startShown(), c.startShown);
        EXPECT_EQ(w.pulsing(), c.pulsing);
        EXPECT_FALSE(w.handShown());
        EXPECT_EQ(w.stored(), c.stored);  // starting writes nothing

        Killed();
        EXPECT_EQ(w.stored(), c.killPasses ? std::optional<int>(4) : c.stored);
        if (c.killPasses) {
            EXPECT_EQ(StateName(w), "SecondBuyReady");
            EXPECT_TRUE(w.pulsing());
        }
    }
}

TEST(Tutorial, TheFirstBuyStoresTheAttachStepAndTheHandHintFollowsHalfASecondLater) {
    TutorialWorld w;
    w.frames(30);
    EXPECT_EQ(w.stored(), std::nullopt);
    ASSERT_TRUE(w.pulsing());

    Added();
    EXPECT_EQ(w.stored(), 2);
    EXPECT_EQ(StateName(w), "AttachGun");
    EXPECT_FALSE(w.pulsing());
    // Just short of the half second, so the hand must still be hidden at its starting place.
    w.seconds(0.45);
    EXPECT_FALSE(w.handShown());
    ExpectNear(w.handPosition(), TutorialWorld::kHandStart);

    // The hint: 0.1 s to appear over the ball, a 1 s rest, a 1.5 s glide, a 2 s fade.
    w.seconds(0.1);
    EXPECT_TRUE(w.handShown());
    EXPECT_EQ(w.field("_ball"), "Ball0");
    const glm::vec3 over = w.ballPosition(0) + TutorialWorld::kHandOffset;
    ExpectNear(w.handPosition(), over);
    // Now 0.65 s after the buy and 0.15 s into the hint, past the 0.1 s of appearing.
    w.seconds(0.1);
    EXPECT_FLOAT_EQ(w.handAlpha(), 1);
    // 0.95 s into the hint, just before the 1 s rest ends.
    w.seconds(0.8);
    ExpectNear(w.handPosition(), over);
    // 1.75 s into the hint, about halfway through the glide; the margins of 1 below keep the hand
    // clearly away from both ends.
    w.seconds(0.8);
    const glm::vec3 mid = w.handPosition();
    EXPECT_GT(mid.x, over.x + 1);
    EXPECT_LT(mid.x, TutorialWorld::kAttachPoint.x - 1);
    // 3 s after the buy and 2.5 s into the hint. Arriving by now fits a rest counted from the
    // hint's start: 1 + 1.5 = 2.5.
    w.seconds(0.75);
    ExpectNear(w.handPosition(), TutorialWorld::kAttachPoint);
    EXPECT_GT(w.handAlpha(), 0.9f);
    // About 1 s into the 2 s fade, so the alpha must be well between its ends.
    w.seconds(1.0);
    EXPECT_GT(w.handAlpha(), 0.05f);
    EXPECT_LT(w.handAlpha(), 0.95f);
    // 5.05 s after the buy; the fade is over at about 0.5 + 2.5 + 2 = 5 s.
    w.seconds(1.05);
    EXPECT_FLOAT_EQ(w.handAlpha(), 0);
    EXPECT_TRUE(w.handShown());  // transparent, not hidden, and it does not repeat by itself
    w.seconds(3);
    ExpectNear(w.handPosition(), TutorialWorld::kAttachPoint);
    EXPECT_FLOAT_EQ(w.handAlpha(), 0);
}

TEST(Tutorial, EveryElementAddedBeforeTheAttachReplaysTheHintAndTheAttachShowsStart) {
    TutorialWorld w({.coins = 0, .balls = {1, 1}});
    Added();
    // Half a second of waiting plus 2.5 s up to the end of the glide.
    w.seconds(3);
    ExpectNear(w.handPosition(), TutorialWorld::kAttachPoint);

    Added();  // replays at once, from the ball again
    EXPECT_EQ(w.stored(), 2);
    EXPECT_EQ(w.field("_ball"), "Ball1");
    EXPECT_EQ(w.field("_ball2"), "Ball0");
    // Within the 1 s rest, so the hand is back over the ball rather than at the attach point where
    // the first run left it.
    w.seconds(0.5);
    ExpectNear(w.handPosition(), w.ballPosition(1) + TutorialWorld::kHandOffset);
    w.seconds(2.1);
    // One glide only: the ball-to-ball hint gave way to the attach hint.
    ExpectNear(w.handPosition(), TutorialWorld::kAttachPoint);

    Attached();
    EXPECT_EQ(w.stored(), 3);
    EXPECT_EQ(StateName(w), "SecondBuy");
    EXPECT_TRUE(w.startShown());
    // Hidden by hand, so that a second reaction to the attach would give itself away by showing
    // the button again.
    w.startButton->gameObject().setActive(false);
    Attached();  // listened to once only
    EXPECT_FALSE(w.startShown());
    EXPECT_EQ(w.stored(), 3);
}

TEST(Tutorial, ARestartInTheAttachStepShowsNoHintUntilTheNextElement) {
    TutorialWorld w({.stored = 2});
    w.seconds(2);
    EXPECT_FALSE(w.handShown());
    // Restoring step 2 does not start listening for the attach; the next added element does, which
    // is why the same raise counts further down.
    Attached();  // not listening yet
    EXPECT_EQ(w.stored(), 2);
    Added();
    w.frames(1);
    EXPECT_TRUE(w.handShown());  // no half-second wait this time
    Attached();
    EXPECT_EQ(w.stored(), 3);
}

TEST(Tutorial, TheSecondBuyWaitsForFifteenCoinsAfterAKillOrAnElementAdded) {
    struct Case {
        float coins;
        bool byKill;
        std::optional<int> stored;
    };
    // 14.5 and 15 pin the threshold from both sides: exactly 15 is enough, for a kill as well as
    // for an added element.
    for (const Case c :
         {Case{14.5f, true, 3}, Case{15, true, 4}, Case{14.5f, false, 3}, Case{15, false, 4}}) {
        SCOPED_TRACE(testing::Message() << c.coins << (c.byKill ? " kill" : " add"));
        // Starting with no coins keeps the add and the attach from running past step 3 before the
        // case sets its own amount.
        TutorialWorld w({.coins = 0, .stored = 2});
        Added();
        Attached();
        ASSERT_EQ(w.stored(), 3);
        w.setCoins(c.coins);
        c.byKill ? Killed() : Added();
        EXPECT_EQ(w.stored(), c.stored);
        EXPECT_EQ(w.pulsing(), c.stored == 4);
    }
}

TEST(Tutorial, TheSecondBuyMovesOnToTheMergeHintBetweenTwoBallsOfOnePower) {
    // The balls at both ends share power 1 and the middle one has 2, so the hint has to skip Ball1
    // to pair Ball2 with Ball0.
    TutorialWorld w({.coins = 20, .stored = 4, .balls = {1, 2, 1}});
    const glm::vec3 start = w.handPosition();
    Added();
    EXPECT_EQ(w.stored(), 5);
    EXPECT_EQ(StateName(w), "MergeGun");
    EXPECT_FALSE(w.pulsing());
    EXPECT_EQ(w.field("_ball"), "Ball2");  // the last ball in lookup order
    EXPECT_EQ(w.field("_ball2"), "Ball0");
    ExpectNear(w.handPosition(), w.ballPosition(2) + TutorialWorld::kHandOffset);
    // Guards against a ball that happens to lie under the hand's starting place, where the check
    // above would prove nothing.
    EXPECT_NE(w.handPosition(), start);
    // Slightly more than the 2.5 s of rest and glide, so the hand has reached the second ball.
    w.seconds(2.6);
    ExpectNear(w.handPosition(), w.ballPosition(0) + TutorialWorld::kHandOffset);

    // The tutorial ends here: further elements change nothing.
    for (int i = 0; i < 2; ++i) {
        Added();
        Killed();
        Attached();
    }
    w.seconds(1);
    EXPECT_EQ(w.stored(), 5);
    ExpectNear(w.handPosition(), w.ballPosition(0) + TutorialWorld::kHandOffset);
}

TEST(Tutorial, TheBallSearchStopsAtAPowerAboveTwo) {
    struct Case {
        const char* name;
        std::vector<int> balls;
        const char* ball;   // _ball after the search
        int handOver;       // the ball the hand was placed over, -1: not moved
        const char* ball2;  // the merge hint's target
    };
    // The results fit a walk in lookup order that replaces `_ball` at each ball and stops at a
    // power above 2. With {1, 3, 1} Ball0 is taken, the 3 stops the walk before the hand is
    // placed, and Ball2 still matches Ball0's power. With {4, 1, 1} the first ball stops it, so
    // nothing is found. With {1, 2} the walk ends on Ball1, which has no partner.
    const Case cases[] = {
        {"two is not above two", {2, 2}, "Ball1", 1, "Ball0"},
        {"stops before the hand is placed", {1, 3, 1}, "Ball0", -1, "Ball2"},
        {"stops at the first ball", {4, 1, 1}, "null", -1, "null"},
        {"only one of the power", {1, 2}, "Ball1", 1, "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialWorld w({.stored = 4, .balls = c.balls});
        Added();
        EXPECT_EQ(w.field("_ball"), c.ball);
        EXPECT_EQ(w.field("_ball2"), c.ball2);
        const glm::vec3 rest =
            c.handOver < 0
                ? TutorialWorld::kHandStart
                : w.ballPosition(static_cast<std::size_t>(c.handOver)) + TutorialWorld::kHandOffset;
        // Checked before any time passes: the search places the hand at once, while the glide
        // needs frames.
        ExpectNear(w.handPosition(), rest);
        w.seconds(3);
        // The merge hint still runs from wherever the hand is when a target was found.
        if (std::string(c.ball2) == "null") {
            // With no partner the hand stays hidden, even where the search has already moved it
            // over a ball.
            EXPECT_FALSE(w.handShown());
            ExpectNear(w.handPosition(), rest);
        } else {
            EXPECT_TRUE(w.handShown());
            // Ball0 and Ball2 are the only targets in the table, so this choice covers them; a row
            // with another target would need its own index.
            ExpectNear(w.handPosition(), w.ballPosition(std::string(c.ball2) == "Ball0" ? 0 : 2) +
                                             TutorialWorld::kHandOffset);
        }
    }
}

TEST(Tutorial, TheAttachHintPlaysEvenWhenNoBallCanBeShown) {
    // A single ball of power 5 ends the search at once, leaving `_ball` null and the hand
    // unplaced.
    TutorialWorld w({.stored = 2, .balls = {5}});
    Added();
    EXPECT_EQ(w.field("_ball"), "null");
    // Restored at step 2, the hint starts without the half-second wait, so 2.6 s covers its 2.5 s
    // up to the attach point.
    w.seconds(2.6);
    EXPECT_TRUE(w.handShown());
    ExpectNear(w.handPosition(), TutorialWorld::kAttachPoint);
}
