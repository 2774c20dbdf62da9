// Creating an element from a power-table row's template, the way the board, a merge and a gift
// box all do it.
#pragma once

#include "engine/game_object.h"

class CellElementController;
class GridCell;

class ElementFactory {
  public:
    // A copy of `ballTemplate` made as a child of `parent` (a root when none), with its starting
    // cell set to `cell`, placed at the cell's world position and left inactive unless
    // `activate`. The cell is held for the copy until the copy takes it, so nothing else lands
    // there in between.
    static engine::Handle<engine::GameObject> Create(const engine::GameObject& ballTemplate,
                                                     engine::Handle<GridCell> cell,
                                                     engine::Transform* parent, bool activate);
};
