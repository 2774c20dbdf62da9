// One cell of the merge board: holds at most one element and highlights an element of the same
// power while the player holds one.
#pragma once

#include "engine/game_object.h"

class CellElementController;

class GridCell : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<GridCell>& t);

    engine::Handle<CellElementController> cellElement;  // none, or destroyed: the cell is empty
    engine::Handle<engine::GameObject> samePowerEffect;

    // The three operations a special cell (a soldier's) overrides.
    virtual void SetCellElement(engine::Handle<CellElementController> newCell);
    virtual void ResetCellElement();
    virtual bool IsEmpty();
    // Whether a dropped element may move onto this cell; a refused one goes back to its cell.
    virtual bool Accepts(const CellElementController& element);

    void PlaySamePowerEffect(engine::Handle<CellElementController> cellElementController);
    void StopSamePowerEffect();

    // A cell can be promised to an element that exists, or is about to, but has not taken the
    // cell yet (a merge's result during its frames, a restored element before its turn). While
    // held, the board does not add to it and a drop on it is refused; otherwise two elements
    // would end up claiming one cell. The hold ends when the element takes the cell (it calls
    // ReleaseHold) or when the element is destroyed before it could.
    void HoldForPower(int power);
    void HoldFor(engine::Handle<CellElementController> incoming, int power);
    void ReleaseHold(const CellElementController& element);
    void ReleaseHold();
    // Held for something that is not in the cell yet.
    bool IsHeld() const;
    // The power promised to the cell while it is held; saves record it so that a save made in
    // the window does not lose the element on its way.
    int HeldPower() const { return _heldPower; }

    void Start() override;

  private:
    bool _held = false;
    bool _heldForElement = false;
    engine::Handle<CellElementController> _incoming;
    int _heldPower = 0;
};
