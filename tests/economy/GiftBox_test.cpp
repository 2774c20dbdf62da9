// Gift boxes: the gift button's stored, growing cooldown, the drawn powers, the level-start
// rescue, opening a box on the press, and the stored time that cannot be trusted.
#include <map>

#include <gtest/gtest.h>

#include "board/CellElementController.h"
#include "board/GridCell.h"
#include "core/LocalTimeText.h"
#include "economy/GiftBox.h"
#include "economy/GiftCountdown.h"
#include "flow/SaveLoadSystem.h"
#include "test_support/shop_world.h"

namespace {

// The manual clock starts here. A gift given at this instant is stored as "2027-01-15 09:00:00
// +01:00", because local time in these tests is 3600 s ahead of UTC.
constexpr std::int64_t kNow = ManualClock::kStart;

// The fallback text keeps an absent key apart from a stored text that cannot be read.
std::string StoredTime(engine::World& w) {
    return w.settings().getString("giftTimeStart", "<missing>");
}

// A closed box shows power 0 on its cell whatever it holds, while a token shows its own power and
// an empty cell -1, so counting zeros counts unopened boxes.
int Boxes(const ShopWorld& w) {
    int n = 0;
    for (int p : w.powers()) n += p == 0;
    return n;
}

}  // namespace

// With no stored time the first gift is due even when the starting cooldown is 300 s. Giving it
// stores the cooldown for the next gift, 30 s longer but at most 180: 60 becomes 90, 170 would
// become 200 and is cut to 180, and 300 comes down to 180.
TEST(GiftBox, TheFirstGiftOfAFirstRunIsDueAtOnceAndStoresItsTimeAndTheNextCooldown) {
    struct Case {
        float cooldown;
        float stored;
    };
    for (const Case c : {Case{60, 90}, Case{300, 180}, Case{170, 180}}) {
        SCOPED_TRACE(c.cooldown);
        ShopWorld w({.giftCoolDown = c.cooldown});
        EXPECT_FALSE(w.world.settings().hasKey("giftTimeStart"));
        EXPECT_EQ(w.shop->GiftSecondsLeft(), 0);

        std::vector<std::pair<std::string, float>> raised;
        engine::GameObject& ear = w.world.createObject("Ear");
        // The listener has to be in place before the press. The event must carry the same time
        // text and the same new cooldown that go into the settings.
        EconomyManager::giftBuyEvent.add(
            ear, [&](std::string t, float cd) { raised.emplace_back(t, cd); });
        w.shop->GiftBoxButton(1);

        EXPECT_EQ(Boxes(w), 1);
        EXPECT_EQ(StoredTime(w.world), "2027-01-15 09:00:00 +01:00");
        EXPECT_EQ(w.world.settings().getFloat("giftCooldown"), c.stored);
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0].first, "2027-01-15 09:00:00 +01:00");
        EXPECT_EQ(raised[0].second, c.stored);
    }
}

// The free gift turns 60 into 90, and every later one adds 30 until 180, where the repeated last
// value shows that growth stops. Six boxes are given and none is opened, so the board needs more
// than six cells or close to it; a full board would refuse the press.
TEST(GiftBox, EachGiftWaitsForTheCooldownLeftByThePreviousOne) {
    ShopWorld w({.cellCount = 12, .giftCoolDown = 60});
    w.shop->GiftBoxButton(1);  // free at once
    ASSERT_EQ(Boxes(w), 1);
    for (int wait : {90, 120, 150, 180, 180}) {
        SCOPED_TRACE(wait);
        const std::string before = StoredTime(w.world);
        const float cooldown = w.world.settings().getFloat("giftCooldown");
        const int boxes = Boxes(w);

        // The clock still stands at the moment of the previous gift, so the two steps of wait - 1
        // and 1 add up to exactly one cooldown.
        w.clock->now += wait - 1;  // one second short: nothing at all changes
        EXPECT_EQ(w.shop->GiftSecondsLeft(), 1);
        w.shop->GiftBoxButton(1);
        EXPECT_EQ(Boxes(w), boxes);
        EXPECT_EQ(StoredTime(w.world), before);
        EXPECT_EQ(w.world.settings().getFloat("giftCooldown"), cooldown);

        // The gift is due at the very second the cooldown has passed, not one later.
        w.clock->now += 1;
        EXPECT_EQ(w.shop->GiftSecondsLeft(), 0);
        w.shop->GiftBoxButton(1);
        EXPECT_EQ(Boxes(w), boxes + 1);
    }
}

TEST(GiftBox, TheCooldownSurvivesARestartThroughTheStoredSettings) {
    // This runs before the shop loads, so the shop finds the values as a previous session would
    // have left them. The stored 180 then replaces the 60 from the options, and 10 s of it have
    // already gone: 180 - 10 = 170.
    auto stored = [](engine::World& w) {
        w.settings().setString("giftTimeStart", LocalTimeText::Format(kNow - 10, 3600));
        w.settings().setFloat("giftCooldown", 180);
    };
    ShopWorld w({.giftCoolDown = 60, .beforeLoad = stored});
    EXPECT_EQ(w.shop->giftCoolDown, 180);
    EXPECT_EQ(w.shop->GiftSecondsLeft(), 170);
    w.shop->GiftBoxButton(1);  // 10 s after a gift with a 180 s cooldown
    EXPECT_EQ(Boxes(w), 0);
    w.clock->now += 170;
    w.shop->GiftBoxButton(1);
    EXPECT_EQ(Boxes(w), 1);
    // The cooldown was already at its cap, so 180 + 30 is cut back to 180.
    EXPECT_EQ(w.world.settings().getFloat("giftCooldown"), 180);
}

// The bought token fills the only cell. The gift is due, yet a press that cannot place a box must
// not use it up, so neither key may appear.
TEST(GiftBox, AFullBoardGivesNothingAndStoresNothing) {
    ShopWorld w({.cellCount = 1});
    w.shop->Buy(0);
    w.shop->GiftBoxButton(1);
    EXPECT_EQ(w.powers(), std::vector<int>{1});
    EXPECT_FALSE(w.world.settings().hasKey("giftTimeStart"));
    EXPECT_FALSE(w.world.settings().hasKey("giftCooldown"));
}

// The button's power is the inclusive upper bound of the draw and minGiftPower the lower one. With
// 2 and 0 the range would be empty, and the draw settles on 2.
TEST(GiftBox, DrawnPowersCoverTheRangeEvenlyAndABoundBelowTheLowestGivesTheLowest) {
    struct Case {
        int minPower, buttonPower;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{1, 3, {1, 2, 3}}, Case{2, 2, {2}}, Case{2, 0, {2}}}) {
        SCOPED_TRACE(c.buttonPower);
        ShopWorld w({.cellCount = 1, .minGiftPower = c.minPower});
        std::map<int, int> seen;
        const int draws = 300;
        for (int i = 0; i < draws; ++i) {
            // 180 s is the largest cooldown, so every press in the loop is due whatever the
            // previous gift stored.
            w.clock->now += 180;
            w.shop->GiftBoxButton(c.buttonPower);
            // The box on the cell shows power 0, so the drawn power is read from the template.
            ++seen[w.templateGiftPower()];
            GridCell& cell = *w.grid->Cells()[0];
            ASSERT_TRUE(cell.cellElement);
            w.world.destroy(cell.cellElement->gameObject());  // room for the next one
            // The frame lets the destruction finish, so the single cell is free before the next
            // press.
            w.frames(1);
        }
        // The map is walked in rising order of power, so the keys compare directly with the
        // expected list, and a power outside the range or one that was missed shows up as a
        // difference.
        std::vector<int> keys;
        for (auto [power, count] : seen) {
            keys.push_back(power);
            // 300 draws over three powers: about 100 each (give or take 8); 60 is far out of reach.
            EXPECT_GT(count, draws / static_cast<int>(c.expected.size()) * 3 / 5) << power;
        }
        EXPECT_EQ(keys, c.expected);
    }
}

TEST(GiftBox, RescueBoxesComeOneSecondInWhenTheFirstBuyIsOutOfReach) {
    struct Case {
        const char* name;
        float coins;
        std::vector<GiftInfo> rows;
        std::vector<int> boxPowers;  // the powers given, in order
    };
    // A row holds a price and a power. It gives a box when its price equals the first buy's price,
    // here 10, and the coins are below that price. In the last case the rows for 10 give powers 1
    // and 2 in table order, and the row for 20 is passed over.
    const Case cases[] = {
        {"below the price", 9.5f, {{10, 2}}, {2}},
        {"at the price", 10, {{10, 2}}, {}},
        {"another price", 0, {{20, 2}}, {}},
        {"several matching rows", 0, {{10, 1}, {20, 3}, {10, 2}}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopWorld w({.coins = c.coins, .prices = {10}, .giftInfo = c.rows});
        std::vector<int> given;
        engine::GameObject& ear = w.world.createObject("Ear");
        // The power is noted as each box is added, because the template holds one power at a time
        // and a later look would show just the last of several boxes.
        MergeGrid::addCellEvent.add(ear, [&] { given.push_back(w.templateGiftPower()); });

        while (w.world.time().time < 0.95) w.frames(1);
        // Nothing by 0.95 s and everything by 1.05 s brackets the one-second mark without relying
        // on which frame lands on it.
        EXPECT_TRUE(given.empty());
        while (w.world.time().time < 1.05) w.frames(1);
        EXPECT_EQ(given, c.boxPowers);
        EXPECT_EQ(Boxes(w), static_cast<int>(c.boxPowers.size()));
        EXPECT_FALSE(w.world.settings().hasKey("giftTimeStart"));  // a rescue is not a gift
    }
}

TEST(GiftBox, APressOpensTheBoxIntoItsTokenOnTheSameCellWithoutSavingTheBoard) {
    ShopWorld w;
    w.shop->Buy(0);      // cell 0: a token of power 1
    w.shop->GiftBox(3);  // cell 1: a box holding 3
    w.frames(2);
    engine::Handle<GridCell> cell = w.grid->Cells()[1];
    engine::Handle<CellElementController> boxElement = cell->cellElement;
    ASSERT_TRUE(boxElement);
    ASSERT_EQ(boxElement->power, 0);
    // A handle turns false once its object is destroyed, which lets the test ask after the box
    // when it is gone.
    engine::Handle<engine::GameObject> box(&boxElement->gameObject());

    int opened = 0;
    engine::GameObject& ear = w.world.createObject("Ear");
    GiftBox::giftOpenEvent.add(ear, [&] { ++opened; });
    box->getComponent<GiftBox>()->OnPointerDown(engine::PointerEventData{});
    // The event is raised during the press itself; the swap of box for token is checked after the
    // next frame.
    EXPECT_EQ(opened, 1);
    w.frames(1);  // the press is all it takes: no release

    EXPECT_FALSE(box);
    ASSERT_TRUE(cell->cellElement);
    EXPECT_EQ(cell->cellElement->power, 3);
    // The token hangs under the grid's parent, not under the box, so it does not go when the box
    // is destroyed.
    EXPECT_EQ(cell->cellElement->gameObject().transform().parent(),
              &w.grid->transform().parent()->gameObject().transform());
    int effects = 0;
    for (const auto& o : w.world.objects()) effects += o->name() == "OpenEffect";
    EXPECT_EQ(effects, 1);

    std::optional<Tovik::Common::GridData> saved = Tovik::Common::SaveLoadSystem::LoadGrid();
    ASSERT_TRUE(saved);
    std::vector<std::pair<int, int>> entries;
    for (const auto& [index, power] : saved->currentGrid->Entries())
        entries.emplace_back(index, power);
    // Keys are kBoardKeys plus the cell index. Cell 1 is still saved as 0, the closed box; had
    // opening saved the board, it would read 3.
    EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{{MergeGrid::kBoardKeys, 1},
                                                         {MergeGrid::kBoardKeys + 1, 0}}));
}

// The box accepts power 7 although the table ends at 2. Opening it still removes the box, and with
// no token to put there the cell reads -1 and counts as free.
TEST(GiftBox, ABoxWithNoRowForItsPowerLeavesItsCellEmpty) {
    ShopWorld w({.maxPower = 2});
    w.shop->GiftBox(7);
    w.frames(2);
    engine::Handle<CellElementController> box = w.grid->Cells()[0]->cellElement;
    ASSERT_TRUE(box);
    box->gameObject().getComponent<GiftBox>()->OnPointerDown(engine::PointerEventData{});
    w.frames(1);
    EXPECT_EQ(w.powers()[0], -1);
    EXPECT_TRUE(w.grid->IsAvailable());
}

TEST(GiftBox, AStoredTimeThatCannotBeReadCountsAsDueAndIsReportedOnce) {
    for (const char* text :
         {"", "yesterday", "24/12/2026 15:05:09", "2026-02-30 10:00:00 +00:00"}) {
        SCOPED_TRACE(text);
        ShopWorld w({.beforeLoad = [text](engine::World& world) {
            world.settings().setString("giftTimeStart", text);
            world.settings().setFloat("giftCooldown", 120);
        }});
        // Two questions and a press share one warning, and the gift then replaces the unreadable
        // text with a proper time. The stored cooldown is still used: 120 + 30 = 150.
        const int before = w.warnings();
        EXPECT_EQ(w.shop->GiftSecondsLeft(), 0);
        EXPECT_EQ(w.shop->GiftSecondsLeft(), 0);
        w.shop->GiftBoxButton(1);
        EXPECT_EQ(Boxes(w), 1);
        EXPECT_EQ(w.warnings() - before, 1);
        EXPECT_EQ(StoredTime(w.world), "2027-01-15 09:00:00 +01:00");
        EXPECT_EQ(w.world.settings().getFloat("giftCooldown"), 150);
    }
}

// A believed future time adds to the wait: 100 ahead with a 120 s cooldown shows 220, and 180
// ahead shows 300. From 181 on, just the cooldown of 120 is left.
TEST(GiftBox, AClockSetBackRestartsTheWaitInsteadOfShuttingTheButton) {
    struct Case {
        std::int64_t storedAhead;  // seconds the stored time lies in the future
        float secondsLeft;         // the wait the button shows
    };
    // Up to the largest cooldown ahead is believed; beyond it the stored time counts as now.
    for (const Case c : {Case{100, 220}, Case{180, 300}, Case{181, 120}, Case{86400 * 365, 120}}) {
        SCOPED_TRACE(c.storedAhead);
        ShopWorld w({.beforeLoad = [c](engine::World& world) {
            world.settings().setString("giftTimeStart",
                                       LocalTimeText::Format(kNow + c.storedAhead, 3600));
            world.settings().setFloat("giftCooldown", 120);
        }});
        EXPECT_EQ(w.shop->GiftSecondsLeft(), c.secondsLeft);
        // For 181 the stored time is by now only 61 s ahead, which would be believed if judged
        // afresh. The gift comes because the wait restarted at the first reading is kept.
        w.clock->now += static_cast<std::int64_t>(c.secondsLeft);
        w.shop->GiftBoxButton(1);
        EXPECT_EQ(Boxes(w), 1);
    }
}

// Too large a value is cut to 180 and a negative one raised to 0. NaN fails every ordered
// comparison, so limits alone would not catch it; the shop's own 60 is used instead.
TEST(GiftBox, ADamagedStoredCooldownIsKeptWithinTheLargestCooldown) {
    struct Case {
        float stored, used;
    };
    for (const Case c :
         {Case{1e30f, 180}, Case{-5, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 60}}) {
        SCOPED_TRACE(c.stored);
        ShopWorld w({.giftCoolDown = 60, .beforeLoad = [c](engine::World& world) {
                         world.settings().setFloat("giftCooldown", c.stored);
                     }});
        EXPECT_EQ(w.shop->giftCoolDown, c.used);
    }
}

TEST(GiftBox, TheGiftButtonCountsDownToTheNextGift) {
    ShopWorld w({.giftCoolDown = 60});
    engine::GameObject& face = w.world.createObject("GiftButton");
    auto& button = face.addComponent<engine::Button>();
    auto& label = w.world.createObject("Label", &face.transform()).addComponent<engine::Text>();
    auto& countdown = face.addComponent<GiftCountdown>();
    countdown.shop = w.shop;
    countdown.button = &button;
    countdown.label = &label;
    // The label and the button follow the clock in the frame update, so each change needs a frame
    // before it is checked.
    w.frames(1);
    EXPECT_EQ(label.text, "GIFT");
    EXPECT_TRUE(button.interactable);

    w.shop->GiftBoxButton(1);
    w.frames(1);
    EXPECT_EQ(label.text, "1:30");
    EXPECT_FALSE(button.interactable);
    w.clock->now += 29;
    w.frames(1);
    EXPECT_EQ(label.text, "1:01");
    // 29 + 61 = 90 s, the whole cooldown stored by the gift.
    w.clock->now += 61;
    w.frames(1);
    EXPECT_EQ(label.text, "GIFT");
    EXPECT_TRUE(button.interactable);
}
