// The shop: price rises with the exact hard limit, paying, refusing, the buttons' labels and
// states, the shared price list, and indexes with nothing to read.
#include <gtest/gtest.h>

#include "core/EnemyChannels.h"
#include "test_support/shop_world.h"

using Tovik::Common::GameManager;

namespace {

// Checks the shop's buying rules by building a fresh ShopWorld per scenario, pressing Buy with a
// button index and comparing coins, price, label and board. Button i sells power i + 1 at
// prices[i], and a paid purchase then adds inflations[i] to that price. The price list is shared
// with the game state, so both see each rise. In the board's list of powers, -1 stands for an
// empty cell. Button states are only as fresh as their last refresh, which a purchase or a kill
// event brings about.
struct PriceCase {
    const char* name;
    float price, inflation, limit, extra;
    std::vector<float> after;        // the price after each purchase
    std::vector<std::string> label;  // the label after each purchase
};

// In the first row 10 + 5 gives 15, then 15 + 5 lands on the limit of 20 and the extra 30 makes it
// 50; after that the rises are plain again. The second row goes from 18 to 22 without touching 20,
// so no jump comes.
const PriceCase kPriceCases[] = {
    {"hits the limit exactly", 10, 5, 20, 30, {15, 50, 55, 60}, {"$15", "$50", "$55", "$60"}},
    {"steps over the limit", 10, 4, 20, 30, {14, 18, 22, 26}, {"$14", "$18", "$22", "$26"}},
    {"fractional prices",
     1.5f,
     1,
     0,
     0,
     {2.5f, 3.5f, 4.5f, 5.5f},
     {"$2.5", "$3.5", "$4.5", "$5.5"}},
};

}  // namespace

TEST(EconomyManager, PricesRiseByInflationWithOneJumpOnTheExactHardLimit) {
    for (const PriceCase& c : kPriceCases) {
        SCOPED_TRACE(c.name);
        ShopWorld w({.coins = 1000,
                     .prices = {c.price},
                     .inflations = {c.inflation},
                     .priceHardLimit = c.limit,
                     .priceHardLimitIncrease = c.extra});
        float coins = 1000;
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            // The price has to be read before Buy, which raises it.
            const float paid = w.price(0);
            w.shop->Buy(0);
            coins -= paid;
            // Exact comparison works because whole numbers and halves of this size have exact
            // float values.
            EXPECT_EQ(w.price(0), c.after[i]);
            EXPECT_EQ(w.label(0), c.label[i]);
            EXPECT_EQ(w.coins(), coins);
        }
        EXPECT_EQ(w.powers(), (std::vector<int>{1, 1, 1, 1, -1, -1}));
    }
}

TEST(EconomyManager, TheShopRaisesTheGameStatesOwnList) {
    ShopWorld w({.prices = {10, 20}, .inflations = {5, 7}, .buttons = 2});
    // Comparing pointers proves there is one list, not two with equal contents.
    EXPECT_EQ(w.shop->prices.get(), GameManager::Instance().prices.get());
    w.shop->Buy(1);
    EXPECT_EQ((*GameManager::Instance().prices)[1], 27);
    EXPECT_EQ(w.powers()[0], 2);  // button i buys power i + 1
    EXPECT_EQ(w.label(0), "$10");
    EXPECT_EQ(w.label(1), "$27");
}

TEST(EconomyManager, AFullBoardTakesNoMoney) {
    ShopWorld w({.coins = 100, .prices = {10}, .inflations = {5}, .cellCount = 2});
    w.shop->Buy(0);
    w.shop->Buy(0);
    ASSERT_EQ(w.coins(), 100 - 10 - 15);
    ASSERT_EQ(w.level->sets, 2);
    // The board's two cells are taken. The 75 coins left would cover the price of 20, so only the
    // lack of room can refuse this purchase.
    w.shop->Buy(0);
    EXPECT_EQ(w.coins(), 75);
    EXPECT_EQ(w.price(0), 20);
    EXPECT_EQ(w.level->sets, 2);
    EXPECT_EQ(w.powers(), (std::vector<int>{1, 1}));
}

TEST(EconomyManager, ExactlyThePriceBuysAndLeavesNothing) {
    struct Case {
        float inflation;
        bool enabledAfter;  // disabled unless the new price is 0
    };
    // No coins are left after buying. A rise of 5 makes the next price 15, out of reach, while -10
    // brings it to 0, which 0 coins can pay.
    for (Case c : {Case{5, false}, Case{-10, true}}) {
        SCOPED_TRACE(c.inflation);
        ShopWorld w({.coins = 10, .prices = {10}, .inflations = {c.inflation}});
        EXPECT_TRUE(w.buttons[0]->interactable);
        w.shop->Buy(0);
        EXPECT_EQ(w.coins(), 0);
        EXPECT_EQ(w.powers()[0], 1);
        EXPECT_EQ(w.buttons[0]->interactable, c.enabledAfter);
    }
}

TEST(EconomyManager, TooFewCoinsBuyNothing) {
    ShopWorld w({.coins = 9.5f, .prices = {10}, .inflations = {5}});
    EXPECT_FALSE(w.buttons[0]->interactable);
    EXPECT_EQ(w.label(0), "$10");
    w.shop->Buy(0);
    EXPECT_EQ(w.coins(), 9.5f);
    EXPECT_EQ(w.price(0), 10);
    EXPECT_EQ(w.powers()[0], -1);
}

TEST(EconomyManager, AnEmptyPriceListMakesTheFirstTokenFree) {
    ShopWorld w({.coins = 0, .prices = {}, .inflations = {3}});
    // The empty list has gained one entry of 0 by now, which is why a purchase with no coins
    // succeeds below and raises the price to 3.
    ASSERT_EQ(GameManager::Instance().prices->Count(), 1u);
    EXPECT_EQ(w.label(0), "$0");
    EXPECT_TRUE(w.buttons[0]->interactable);
    w.shop->Buy(0);
    EXPECT_EQ(w.powers()[0], 1);
    EXPECT_EQ(w.coins(), 0);
    EXPECT_EQ(w.price(0), 3);
    EXPECT_FALSE(w.buttons[0]->interactable);
}

TEST(EconomyManager, NoRowForThePowerStillPaysAndRaises) {
    ShopWorld w(
        {.coins = 100, .prices = {10, 10}, .inflations = {1, 1}, .buttons = 2, .maxPower = 1});
    w.shop->Buy(1);  // power 2 has no row
    EXPECT_EQ(w.coins(), 90);
    EXPECT_EQ(w.price(1), 11);
    EXPECT_EQ(w.powers()[0], -1);
}

TEST(EconomyManager, AButtonWithNoPriceOrInflationDoesNothingAndLogsAnError) {
    // Set up before the world, because button 2 already logs its error while the level starts.
    ExpectErrors expected("EconomyManager: button");
    ShopWorld w({.coins = 100, .prices = {10, 10}, .inflations = {5}, .buttons = 3});
    // Errors from the start are counted apart, so the later check sees just one for each of the
    // three bad presses.
    const int before = w.errors();
    EXPECT_GE(before, 1);  // button 2's refresh at start found no price
    w.shop->Buy(1);        // a price but no inflation
    w.shop->Buy(2);        // neither
    w.shop->Buy(-1);
    EXPECT_EQ(w.errors(), before + 3);
    EXPECT_EQ(w.coins(), 100);
    EXPECT_EQ(w.price(1), 10);
    EXPECT_EQ(w.powers()[0], -1);
    EXPECT_EQ(w.label(1), "$10");
}

TEST(EconomyManager, EachKillRefreshesEveryButton) {
    ShopWorld w({.coins = 5, .prices = {10, 20}, .inflations = {5, 5}, .buttons = 2});
    EXPECT_FALSE(w.buttons[0]->interactable);
    EXPECT_FALSE(w.buttons[1]->interactable);
    w.setCoins(25);
    EnemyChannels::enemyMoneyEvent.raise();
    EXPECT_TRUE(w.buttons[0]->interactable);
    EXPECT_TRUE(w.buttons[1]->interactable);
    // A purchase refreshes only its own button; the other catches up at the next kill.
    w.shop->Buy(0);
    // The purchase left 15 coins, too few for the price of 20, yet the button stays enabled until
    // the next kill event.
    EXPECT_TRUE(w.buttons[1]->interactable);
    EnemyChannels::enemyMoneyEvent.raise();
    EXPECT_FALSE(w.buttons[1]->interactable);
}
