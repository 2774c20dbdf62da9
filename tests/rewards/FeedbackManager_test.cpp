// Floating money texts: the amount credited and shown, the pool's first free text, and a kill
// that finds every text in use.
#include <gtest/gtest.h>

#include "defence/defence_fixture.h"

namespace {

class MoneyTextTest : public DefenceTest {
  protected:
    FeedbackManager& Feedback() { return Find<FeedbackManager>("FeedbackManager"); }
    std::vector<engine::GameObject*> Texts() {
        std::vector<engine::GameObject*> out;
        for (const auto& h : Pool().pooledObjects) out.push_back(h.get());
        return out;
    }
    std::string TextOf(engine::GameObject* o) { return o->getComponent<engine::Text>()->text; }
};

TEST_F(MoneyTextTest, TheTextsAreMadeUpFrontInactiveUnderTheWorldCanvas) {
    ASSERT_EQ(Texts().size(), 4u);
    for (engine::GameObject* t : Texts()) {
        EXPECT_FALSE(t->activeSelf());
        EXPECT_EQ(t->transform().parent(), &world->findWithTag("WorldCanvas")->transform());
    }
}

TEST_F(MoneyTextTest, ShowsAndCreditsCoinTimesTheMultiplierThenRisesAndFreesItself) {
    defence.multiplier = 3;
    MakeDefence();
    Feedback().MoneyTextFeedback({1, 2, 3}, 7, 200, 1, true);
    EXPECT_EQ(Coins(), 121);
    engine::GameObject* text = Texts()[0];
    EXPECT_TRUE(text->activeSelf());
    EXPECT_EQ(TextOf(text), "$21");
    const glm::vec3 start = text->transform().position();
    EXPECT_NEAR(start.x, 1, 1e-4);
    EXPECT_NEAR(start.z, 3, 1e-4);
    RunFor(0.99);
    // 200 canvas units up at the canvas's scale of 0.01: two world units.
    EXPECT_NEAR(text->transform().position().y, 4, 0.05);
    RunFor(0.03);
    EXPECT_FALSE(text->activeSelf());
}

TEST_F(MoneyTextTest, WithoutShowItCreditsAndShowsNothing) {
    Feedback().MoneyTextFeedback({0, 0, 0}, 7, 200, 1, false);
    EXPECT_EQ(Coins(), 107);
    for (engine::GameObject* t : Texts()) EXPECT_FALSE(t->activeSelf());
}

TEST_F(MoneyTextTest, TheFirstFreeTextIsHandedOutAndNoneWhenAllAreInUse) {
    std::vector<engine::GameObject*> t = Texts();
    t[0]->setActive(true);
    t[2]->setActive(true);
    EXPECT_EQ(Pool().GetPooledObject().get(), t[1]);
    t[1]->setActive(true);
    EXPECT_EQ(Pool().GetPooledObject().get(), t[3]);
    t[3]->setActive(true);
    EXPECT_FALSE(Pool().GetPooledObject());
    // Every text in use: the money is paid all the same and nothing breaks.
    Feedback().MoneyTextFeedback({0, 0, 0}, 5, 200, 1, true);
    EXPECT_EQ(Coins(), 105);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
