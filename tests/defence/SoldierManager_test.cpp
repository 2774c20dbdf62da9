// The soldier shop: prices and the stored keys across purchases, starting from stored counts,
// "MAX", refusals, and price lists too short for the purchases.
#include <gtest/gtest.h>

#include "core/EnemyChannels.h"
#include "defence/soldier_fixture.h"

namespace {

// Buys soldiers through the shop and checks coins, stored settings, button label and which
// soldiers are switched on. Each SoldierWorld is a fresh level whose options supply coins, prices
// and stored settings before the shop starts. A soldier counts as owned when its object is active,
// which this helper reads in soldier order. BuySoldier is called directly, so refusals come from
// the shop itself and not from a disabled button.
std::vector<bool> owned(const SoldierWorld& w) {
    std::vector<bool> out;
    for (const auto& s : w.soldiers) out.push_back(s->gameObject().activeSelf());
    return out;
}

}  // namespace

// With 150 coins the first purchase at $100 leaves 50, too little for the next at $250. The price
// is stored from the start, whereas the count key appears only with the first purchase.
TEST(SoldierManager, BuyingTheSecondAndThirdSoldierStoresCountAndNextPrice) {
    SoldierWorld w({.coins = 150});
    EXPECT_EQ(w.label(), "$100");
    EXPECT_TRUE(w.button->interactable);
    EXPECT_EQ(w.world.settings().getInt("SoldierPrice"), 100);
    EXPECT_FALSE(w.world.settings().hasKey("SoldierCount"));

    w.shop->BuySoldier();
    EXPECT_EQ(w.coins(), 50);
    EXPECT_EQ(owned(w), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(w.world.settings().getInt("SoldierCount"), 2);
    EXPECT_EQ(w.world.settings().getInt("SoldierPrice"), 250);
    EXPECT_EQ(w.label(), "$250");
    EXPECT_FALSE(w.button->interactable);

    w.shop->BuySoldier();  // 50 coins: refused
    EXPECT_EQ(w.coins(), 50);
    EXPECT_EQ(w.world.settings().getInt("SoldierCount"), 2);

    // setCoins changes the balance and raises nothing, so the channel is raised by hand before the
    // button is checked.
    w.setCoins(250);
    EnemyChannels::enemyMoneyEvent.raise();  // a kill refreshes the button
    EXPECT_TRUE(w.button->interactable);
    w.shop->BuySoldier();
    EXPECT_EQ(w.coins(), 0);
    EXPECT_EQ(owned(w), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(w.world.settings().getInt("SoldierCount"), 3);
    EXPECT_EQ(w.world.settings().getInt("SoldierPrice"), 500);
    EXPECT_EQ(w.label(), "MAX");
    EXPECT_FALSE(w.button->interactable);

    // The stored price is 500, so 1000 coins would cover it; only the lack of another soldier can
    // cause this refusal.
    w.setCoins(1000);
    w.shop->BuySoldier();
    EXPECT_EQ(w.coins(), 1000) << "no fourth soldier";
}

// The stored price of 120 differs from the 100 that a new game shows, so the last case proves that
// the label comes from the settings.
TEST(SoldierManager, ALevelStartsWithTheStoredSoldiersAndPrice) {
    struct Case {
        int count;
        int price;
        std::vector<bool> owned;
        const char* label;
    };
    for (const Case& c :
         {Case{3, 500, {true, true, true}, "MAX"}, Case{2, 250, {true, true, false}, "$250"},
          Case{1, 120, {true, false, false}, "$120"}}) {
        SCOPED_TRACE(c.count);
        SoldierWorld w(
            {.coins = 1000, .settings = {{"SoldierCount", c.count}, {"SoldierPrice", c.price}}});
        EXPECT_EQ(owned(w), c.owned);
        EXPECT_EQ(w.label(), std::string(c.label));
    }
}

// Bought tokens take the first empty board cell. The 3 leaves cell 0 for soldier 0, then 1 and 2
// fill cells 0 and 1. Moving the 2 to soldier 1 frees cell 1 for the 4, giving 3, 2, -1 on the
// soldiers and 1, 4, -1, -1 on the board.
TEST(SoldierManager, TokensComeBackWhereTheyWereAfterASoldierIsBoughtMidLevel) {
    SoldierWorld w({.coins = 1000});
    // Each soldier's token, then the board's cells; -1 for none.
    auto tokens = [&w] {
        std::vector<int> out;
        for (const auto& c : w.soldierCells)
            out.push_back(c->cellElement ? c->cellElement->power : -1);
        for (int i = 0; i < w.options.cellCount; ++i) {
            const auto& e = w.boardCell(i)->cellElement;
            out.push_back(e ? e->power : -1);
        }
        return out;
    };
    w.drop(w.buy(3), w.soldierCells[0]);
    w.buy(1);
    w.buy(2);
    w.shop->BuySoldier();
    w.frames(1);
    w.drop(w.boardCell(1)->cellElement, w.soldierCells[1]);
    w.buy(4);  // saves the board
    const std::vector<int> played = {3, 2, -1, 1, 4, -1, -1};
    // A wrong layout here would make the comparison after the reload meaningless, so the test
    // stops.
    ASSERT_EQ(tokens(), played);

    // The reload refills the soldier, cell and grid handles in w. The lambda holds w by reference
    // and therefore reads the new scene.
    ASSERT_TRUE(w.world.loadSceneNow("Soldiers"));  // the next level: the new soldier is there
    w.frames(10);
    EXPECT_EQ(tokens(), played);
    EXPECT_EQ(w.weaponsOf(1), std::vector<std::string>{"Gun2"});
}

TEST(SoldierManager, APriceListShorterThanThePurchasesShowsMaxInsteadOfReadingPastIt) {
    struct Case {
        std::vector<int> prices;
        int buyable;  // purchases that go through
    };
    for (const Case& c : {Case{{}, 0}, Case{{100}, 1}, Case{{100, 250}, 2}}) {
        SCOPED_TRACE(c.prices.size());
        SoldierWorld w({.coins = 10000, .prices = c.prices});
        // Three attempts exceed what any of the lists allows, and 10000 coins rule out a refusal
        // over the balance.
        for (int i = 0; i < 3; ++i) w.shop->BuySoldier();
        // Without a purchase the count key is missing, so the default of 1 stands for the soldier
        // owned from the start.
        EXPECT_EQ(w.world.settings().getInt("SoldierCount", 1), 1 + c.buyable);
        EXPECT_EQ(w.label(), "MAX");
        EXPECT_FALSE(w.button->interactable);
        // The balances come to 10000, 9900 and 9650 for zero, one and two purchases.
        EXPECT_EQ(w.coins(), 10000 - (c.buyable >= 1 ? 100 : 0) - (c.buyable >= 2 ? 250 : 0));
    }
}
