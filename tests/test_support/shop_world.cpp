// The shop test level.
#include "test_support/shop_world.h"

#include "board/CellElementController.h"
#include "board/GridCell.h"
#include "economy/GiftBox.h"
#include "flow/Resource.h"
#include "test_support/level_parts.h"

// Sets up a shop level on a manual clock and lets tests change coins and read labels, powers and
// log counts. The constructor installs the clock and registers templates, runs the caller's
// `beforeLoad` hook, loads the scene and runs one frame. The scene builder wires the shop to the
// board, the power table and the buy buttons, and copies the tuning values from the options. The
// power table is shared by the board, the shop and the gift boxes.
HOLDFAST_REGISTER_COMPONENT(ShopTestLevel);

void ShopTestLevel::Reflect(engine::TypeBuilder<ShopTestLevel>& t) {
    t.base<Tovik::Common::LevelManager>();
    t.field("sets", &ShopTestLevel::sets);
}

ShopWorld::ShopWorld(ShopOptions opts)
    : world(testWorld(dir.path())),
      options(std::move(opts)),
      table(std::make_unique<MergeTable>()) {
    // Installed before the scene is loaded, so the level's objects find the manual clock from
    // their first call on.
    clock = &ManualClock::InstallIn(world);
    world.registerTemplate(
        "Cell", [](engine::World&, engine::GameObject& root) { root.addComponent<GridCell>(); });
    world.registerTemplate("OpenEffect", [](engine::World&, engine::GameObject&) {});
    testkit::registerTokens(world, *table, options.maxPower,
                            [this](int power, engine::World& w, engine::GameObject& root) {
                                // Only the power 0 token is a gift box; Ball1 and up stay plain
                                // tokens.
                                if (power != 0) return;
                                auto& box = root.addComponent<GiftBox>();
                                box.uiBalls = table.get();
                                box.openEffect = w.findTemplate("OpenEffect");
                            });

    world.registerScene("Shop", [this](engine::World& w) {
        auto& game = testkit::addGameState(w, options.coins);
        // The list is built from the options' prices, so later changes to the shop's prices leave
        // `options.prices` alone.
        game.prices = std::make_shared<Tovik::Common::ManagedList>(options.prices);

        level = &w.createObject("Level").addComponent<ShopTestLevel>();

        auto& canvas = w.createObject("Canvas");
        auto& g = testkit::addBoard(w, canvas, options.cellCount, *table);
        grid = &g;

        auto& shopObject = w.createObject("Shop");
        shopObject.setTag("EconomyManager");
        auto& s = shopObject.addComponent<EconomyManager>();
        s.grid = &g;
        s.uiBalls = table.get();
        s.giftCoolDown = options.giftCoolDown;
        s.minGiftPower = options.minGiftPower;
        s.giftInfo = options.giftInfo;
        s.inflations = options.inflations;
        s.priceHardLimit = options.priceHardLimit;
        s.priceHardLimitIncrease = options.priceHardLimitIncrease;
        // Both lists are filled in the same order, so index i means the same button, "Buy" plus i,
        // to the shop and to the test.
        for (int i = 0; i < options.buttons; ++i) {
            auto& b = w.createObject("Buy" + std::to_string(i), &canvas.transform());
            auto& button = b.addComponent<engine::Button>();
            // label() finds this text by searching the button's children.
            w.createObject("Label", &b.transform()).addComponent<engine::Text>();
            s.buttons.emplace_back(&button);
            buttons.emplace_back(&button);
        }
        shop = &s;
    });
    // Templates and the clock are ready here but no scene object exists yet, so whatever the hook
    // stores is in place when the level starts.
    if (options.beforeLoad) options.beforeLoad(world);
    EXPECT_TRUE(world.loadSceneNow("Shop"));
    frames(1);  // every start runs
}

// Writes the counter directly instead of going through SetResource, so the level's `sets` count
// does not change.
void ShopWorld::setCoins(float amount) {
    Tovik::Common::GameManager::Instance().resources[0]->totalAmount = amount;
}

std::string ShopWorld::label(int i) const {
    // at() throws for an index without a button; a negative one turns into a huge value in the
    // cast and throws as well.
    return buttons.at(static_cast<std::size_t>(i))
        ->gameObject()
        .getComponentInChildren<engine::Text>()
        ->text;
}

std::vector<int> ShopWorld::powers() const {
    std::vector<int> out;
    for (const auto& c : grid->Cells()) out.push_back(c->cellElement ? c->cellElement->power : -1);
    return out;
}

// Counts each error in the world's log, including those an ExpectErrors allows. The const_cast is
// there to reach log(); the lines are only read.
int ShopWorld::errors() const {
    int n = 0;
    for (const auto& line : const_cast<engine::World&>(world).log().lines())
        n += line.level == engine::LogLevel::Error;
    return n;
}

int ShopWorld::warnings() const {
    int n = 0;
    for (const auto& line : const_cast<engine::World&>(world).log().lines())
        n += line.level == engine::LogLevel::Warning;
    return n;
}

// Reads the template itself, not a token made from it; Ball0 is the one that carries a GiftBox.
int ShopWorld::templateGiftPower() {
    return world.findTemplate("Ball0")->getComponent<GiftBox>()->power;
}
