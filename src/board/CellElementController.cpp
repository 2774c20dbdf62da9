// The element's start on its cell and its drop rules.
#include "board/CellElementController.h"

#include <string>

#include "board/GridCell.h"
#include "engine/transform.h"

HOLDFAST_REGISTER_COMPONENT(CellElementController);

CellElementController::MergeEvent CellElementController::mergeEvent;

void CellElementController::Reflect(engine::TypeBuilder<CellElementController>& t) {
    t.field("moveElementEvent", &CellElementController::moveElementEvent)
        .field("startingGridCell", &CellElementController::startingGridCell)
        .field("power", &CellElementController::power)
        .field("powerText", &CellElementController::powerText)
        .readOnly("_position", &CellElementController::_position)
        .readOnly("_gridCell", &CellElementController::_gridCell);
    t.op("MoveElement", &CellElementController::MoveElement)
        .op("ResetPosition", &CellElementController::ResetPosition);
}

void CellElementController::Start() {
    startRoutine(StartCellElement());
    if (powerText) powerText->text = std::to_string(power);
}

engine::Routine CellElementController::StartCellElement() {
    // The cell is taken at once, before the wait below, so the board sees it occupied from the
    // start. Only a hold made for this element is released.
    _gridCell = startingGridCell;
    // The creator put the element on its cell; until it settles, that is where a refused drop
    // sends it back.
    _position = transform().position();
    if (_gridCell) {
        _gridCell->SetCellElement(this);
        _gridCell->ReleaseHold(*this);
    }
    co_await engine::realSeconds(0.25f);
    // Reads the cell again after the wait: a drop in that quarter second may have changed it, and
    // the cell itself may have been laid out elsewhere.
    if (_gridCell) transform().setPosition(_gridCell->transform().position());
    _position = transform().position();
}

void CellElementController::MoveElement(engine::Handle<GridCell> gridCell) {
    if (gridCell)
        StartMerge(gridCell);
    else
        transform().setPosition(_position);
    // Raised for each drop, refused ones included.
    moveElementEvent.raise();
}

void CellElementController::ResetPosition() {
    transform().setPosition(_position);
}

// An element of power 3 dropped on another 3 asks for a merge; on a 2 it goes back; on a free cell
// it moves there.
void CellElementController::StartMerge(engine::Handle<GridCell> gridCell) {
    // A cell promised to an element on its way takes no drop.
    if (gridCell->IsHeld()) {
        ResetPosition();
        return;
    }
    engine::Handle<CellElementController> other = gridCell->cellElement;
    const bool isSelf = other.get() == this;
    if (other && !isSelf && other->power == power) {
        // Neither cell is changed here; what becomes of the two elements is up to the listeners of
        // mergeEvent.
        startRoutine(Merge(other));
        return;
    }
    if ((other && !isSelf) || !gridCell->Accepts(*this)) {
        ResetPosition();
        return;
    }
    // The old cell is cleared before the new one is set. Dropped on its own cell, both are the
    // same, and the other order would leave that cell empty with the element on it.
    if (_gridCell) _gridCell->ResetCellElement();
    _gridCell = gridCell;
    gridCell->SetCellElement(this);
    transform().setPosition(gridCell->transform().position());
    _position = transform().position();
}

engine::Routine CellElementController::Merge(engine::Handle<CellElementController> cellElement) {
    co_await engine::nextFrame();
    mergeEvent.raise(this, cellElement);
}
