// A soldier's cell on the merge board: a token placed on it arms the soldier, a token taken off
// disarms him. The board never fills it by itself, and once the level is lost it holds still.
#pragma once

#include "board/GridCell.h"
#include "core/SoldierCellChannels.h"

class Soldier;

class SoldierCell : public GridCell, public SoldierCellChannels {
  public:
    static void Reflect(engine::TypeBuilder<SoldierCell>& t);

    engine::Handle<Soldier> soldier;  // found when created

    void SetCellElement(engine::Handle<CellElementController> newCell) override;
    void ResetCellElement() override;
    bool IsEmpty() override;
    // A token with no weapon in the soldier's table is sent back to where it came from.
    bool Accepts(const CellElementController& element) override;

    void Awake() override;

  private:
    void Freeze();

    bool _freeze = false;
};
