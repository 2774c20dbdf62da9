// A small level for the shop tests: the game state with a coin counter and a price list, a level
// controller to pay through, a board of a few cells with a power table, and buy buttons.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/MergeGrid.h"
#include "board/MergeTable.h"
#include "economy/EconomyManager.h"
#include "engine/probe.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "test_support/manual_clock.h"
#include "test_support/temp_dir.h"

// The level controller without its HUD start: pays and counts what it was asked to set.
class ShopTestLevel : public Tovik::Common::LevelManager {
  public:
    static void Reflect(engine::TypeBuilder<ShopTestLevel>& t);
    int sets = 0;
    void SetResource(int resourceId, float amount) override {
        ++sets;
        LevelManager::SetResource(resourceId, amount);
    }
    void Start() override {}
};

struct ShopOptions {
    float coins = 100;
    std::vector<float> prices = {10};
    std::vector<float> inflations = {5};
    int buttons = 1;
    int cellCount = 6;
    int maxPower = 4;  // rows of the power table: 0 to maxPower
    float priceHardLimit = 0;
    float priceHardLimitIncrease = 0;
    float giftCoolDown = 300;
    int minGiftPower = 1;
    std::vector<GiftInfo> giftInfo{};
    // Runs on the fresh world before the level loads (stored settings, a saved board).
    std::function<void(engine::World&)> beforeLoad{};
};

class ShopWorld {
  public:
    explicit ShopWorld(ShopOptions options = {});

    TempDir dir;
    engine::World world;
    ShopOptions options;
    std::unique_ptr<MergeTable> table;
    engine::Handle<EconomyManager> shop;
    engine::Handle<MergeGrid> grid;
    engine::Handle<ShopTestLevel> level;
    std::vector<engine::Handle<engine::Button>> buttons;
    ManualClock* clock = nullptr;  // the world's local clock, at ManualClock::kStart

    void frames(int n = 1) { testkit::runFrames(world, n, 1.0f / 60.0f); }
    float coins() { return Tovik::Common::GameManager::Instance().GetResource(0); }
    void setCoins(float amount);
    float price(int i) const { return (*shop->prices)[static_cast<std::size_t>(i)]; }
    std::string label(int i) const;
    // Powers on the board's cells, -1 for an empty one.
    std::vector<int> powers() const;
    int errors() const;
    int warnings() const;
    // The power the shared gift-box template currently carries.
    int templateGiftPower();
};
