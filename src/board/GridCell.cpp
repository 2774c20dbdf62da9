// The cell's occupancy, its same-power highlight and its hold.
#include "board/GridCell.h"

#include "board/CellElementController.h"
#include "board/MergeController.h"

HOLDFAST_REGISTER_COMPONENT(GridCell);

void GridCell::Reflect(engine::TypeBuilder<GridCell>& t) {
    t.field("cellElement", &GridCell::cellElement)
        .field("samePowerEffect", &GridCell::samePowerEffect)
        .readOnly("_held", &GridCell::_held)
        .readOnly("_heldPower", &GridCell::_heldPower);
    t.op("ResetCellElement", &GridCell::ResetCellElement)
        .op("StopSamePowerEffect", &GridCell::StopSamePowerEffect);
}

// Replaces whatever was there without a check and leaves the hold alone; callers decide whether
// the cell is free.
void GridCell::SetCellElement(engine::Handle<CellElementController> newCell) {
    cellElement = newCell;
}

void GridCell::ResetCellElement() {
    cellElement = nullptr;
}

// A held cell with nothing on it still counts as empty, so ask IsHeld as well.
bool GridCell::IsEmpty() {
    return !cellElement;
}

bool GridCell::Accepts(const CellElementController&) {
    return true;
}

// Called for each cell when an element is selected. The selected element's own cell is passed
// over, or it would light up as its own match.
void GridCell::PlaySamePowerEffect(engine::Handle<CellElementController> cellElementController) {
    if (!cellElement || !cellElementController) return;
    if (cellElement == cellElementController) return;
    if (cellElement->power != cellElementController->power) return;
    if (samePowerEffect) samePowerEffect->setActive(true);
}

void GridCell::StopSamePowerEffect() {
    if (samePowerEffect) samePowerEffect->setActive(false);
}

// Names no element, so this hold lasts until ReleaseHold() or a new hold.
void GridCell::HoldForPower(int power) {
    _held = true;
    _heldForElement = false;
    _incoming = nullptr;
    _heldPower = power;
}

void GridCell::HoldFor(engine::Handle<CellElementController> incoming, int power) {
    _held = true;
    _heldForElement = true;
    _incoming = incoming;
    _heldPower = power;
}

void GridCell::ReleaseHold(const CellElementController& element) {
    // An element that starts here cannot free a cell held for another one or for a bare power.
    if (_held && _heldForElement && _incoming.get() == &element) ReleaseHold();
}

void GridCell::ReleaseHold() {
    _held = false;
    _heldForElement = false;
    _incoming = nullptr;
    _heldPower = 0;
}

bool GridCell::IsHeld() const {
    if (!_held) return false;
    if (!_heldForElement) return true;
    // A hold for an element lapses by itself, once its handle is empty or the element has become
    // the cell's own. The fields stay set until released.
    return _incoming && !(_incoming == cellElement);
}

void GridCell::Start() {
    if (samePowerEffect) samePowerEffect->setActive(false);
    MergeController::selectEvent.add(this, &GridCell::PlaySamePowerEffect);
    MergeController::unSelectEvent.add(this, &GridCell::StopSamePowerEffect);
}
