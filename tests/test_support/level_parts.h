// The pieces the small test levels share: the game state with its coin counter, the board's
// tokens with their power table, and the merge board itself.
#pragma once

#include <functional>

#include "board/MergeGrid.h"
#include "board/MergeTable.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "flow/GameManager.h"

namespace testkit {

// What a level adds to the root of its token of a power (a gift box on power 0, say).
using TokenExtra = std::function<void(int power, engine::World&, engine::GameObject& root)>;

// Templates "Ball0" to "Ball<maxPower>" (tag UIBall, a CellElementController of that power), each
// one row of `table`, and the table named as the game's own.
void registerTokens(engine::World& world, MergeTable& table, int maxPower, TokenExtra extra = {});

// The game state with one coin counter holding `coins`.
Tovik::Common::GameManager& addGameState(engine::World& world, float coins);

// A board (tag MergeGrid) of `cellCount` cells made from the "Cell" template, under `parent`.
MergeGrid& addBoard(engine::World& world, engine::GameObject& parent, int cellCount,
                    MergeTable& table);

}  // namespace testkit
