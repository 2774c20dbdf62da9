// A small level for the soldier tests: the game state with coins, a level controller to pay
// through, a board of a few cells with its merge resolver, three soldiers (the second and third
// inactive until bought) each with a hand, a vest, a model with an animator and a soldier cell,
// a weapon table with weapons for powers 1 to 3 only, and the soldier shop with its button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/CellElementController.h"
#include "board/FallTable.h"
#include "board/MergeGrid.h"
#include "board/MergeManager.h"
#include "board/MergeTable.h"
#include "defence/Soldier.h"
#include "defence/SoldierCell.h"
#include "defence/SoldierManager.h"
#include "engine/world.h"
#include "test_support/shop_world.h"
#include "test_support/temp_dir.h"

struct SoldierOptions {
    float coins = 0;
    std::vector<int> prices = {100, 250, 500};
    std::vector<std::pair<std::string, int>> settings = {};  // stored before the level starts
    int cellCount = 4;
    int weaponPowers = 3;  // the weapon table has rows 1 to this
};

class SoldierWorld {
  public:
    explicit SoldierWorld(SoldierOptions options = {});

    TempDir dir;
    engine::World world;
    SoldierOptions options;
    std::unique_ptr<MergeTable> mergeTable;
    std::unique_ptr<FallTable> weaponTable;
    engine::Handle<MergeGrid> grid;
    engine::Handle<SoldierManager> shop;
    engine::Handle<engine::Button> button;
    std::vector<engine::Handle<Soldier>> soldiers;
    std::vector<engine::Handle<SoldierCell>> soldierCells;

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
    }
    float coins() const;
    void setCoins(float amount);
    std::string label() const;
    // A new token of `power` on the first empty board cell, started and settled.
    engine::Handle<CellElementController> buy(int power);
    // Drops the element on the cell and lets a merge, if any, run to its end.
    void drop(engine::Handle<CellElementController> element, engine::Handle<GridCell> cell);
    // The weapon objects under a soldier's hand, by name.
    std::vector<std::string> weaponsOf(int soldier) const;
    std::vector<std::string> triggersOf(int soldier) const;
    bool vestShown(int soldier) const;
    // The board's own cells (the soldier cells left out), in order.
    engine::Handle<GridCell> boardCell(int index) const;
};
