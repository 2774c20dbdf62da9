// The board's cells, its purchases, and its saved state.
#include "board/MergeGrid.h"

#include <string>
#include <utility>

#include "board/CellElementController.h"
#include "board/ElementFactory.h"
#include "board/GridCell.h"
#include "board/GridDictionaryField.h"
#include "board/MergeManager.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "flow/SaveLoadSystem.h"

// Builds the board's cells, puts new elements into them and keeps the saved picture of the board,
// a dictionary from cell index to power. A cell's position in _gridCells is its key in the save,
// so creation, joining, saving and restoring all depend on that order. Start creates the cells,
// then begins the restore, which holds each saved cell and fills them one per frame. Saves follow
// each completed merge and each purchase that found a cell, and count a held cell as filled, so
// elements still on their way are kept.
HOLDFAST_REGISTER_COMPONENT(MergeGrid);

Channel<> MergeGrid::addCellEvent;

void MergeGrid::Reflect(engine::TypeBuilder<MergeGrid>& t) {
    t.field("fallButton", &MergeGrid::fallButton)
        .field("priceText", &MergeGrid::priceText)
        .field("mergeScriptable", &MergeGrid::mergeScriptable)
        .field("cell", &MergeGrid::cell)
        .field("cellCount", &MergeGrid::cellCount)
        .within(0, 1000)
        .readOnly("_gridCells", &MergeGrid::_gridCells)
        .readOnly("_currentCell", &MergeGrid::_currentCell)
        .readOnly("_cellCount", &MergeGrid::_cellCount);
    t.op<void, int>("AddCell", &MergeGrid::AddCell).op("SaveCells", &MergeGrid::SaveCells);
}

bool MergeGrid::IsEmpty() const {
    return !_currentCell || _currentCell->Count() == 0;
}

bool MergeGrid::IsAvailable() {
    return static_cast<bool>(FindEmptyGridCell());
}

// The lowest free index wins: with cell 0 filled, cell 1 held and cell 2 empty, the result is cell
// 2. Missing cells are skipped, and a full board gives none.
engine::Handle<GridCell> MergeGrid::FindEmptyGridCell() {
    for (const auto& c : _gridCells)
        if (c && c->IsEmpty() && !c->IsHeld()) return c;
    return nullptr;
}

// Elements become siblings of the grid object, while the cells CreateCells makes are its children.
engine::Transform* MergeGrid::ElementParent() const {
    return transform().parent();
}

// On a full board this returns without a save or an event; IsAvailable tells beforehand whether a
// cell is free.
void MergeGrid::AddCell(int power) {
    engine::Handle<GridCell> target = FindEmptyGridCell();
    if (!target) return;
    if (mergeScriptable) {
        if (const MergeTable::MergeObjects* row = mergeScriptable->RowFor(power);
            row && row->ball) {
            engine::Handle<engine::GameObject> made =
                ElementFactory::Create(*row->ball, target, ElementParent(), true);
            // The cell is claimed at once, before SaveCells reads the board and before another
            // purchase searches for an empty cell.
            target->SetCellElement(made->getComponent<CellElementController>());
            addCellEvent.raise();
        }
    }
    if (fallButton) fallButton->setActive(true);
    SaveCells();
}

void MergeGrid::AddCell(engine::Handle<GridCell> joining) {
    // On a board of 12 cells the newcomer gets index 12. Cells must join in the same order in each
    // session, or saved powers return to different cells.
    if (joining) _gridCells.push_back(joining);
}

// Rebuilds the dictionary from the cells. With power 2 in cell 0, cell 1 empty and cell 2 held for
// power 5, it stores 0 to 2 and 2 to 5. Missing cells are skipped but still use up their index.
void MergeGrid::SaveCells() {
    _currentCell->Clear();
    engine::Log& log = world().log();
    const int count = std::min(_cellCount, static_cast<int>(_gridCells.size()));
    for (int index = 0; index < count; ++index) {
        GridCell* c = _gridCells[static_cast<std::size_t>(index)].get();
        if (!c) continue;
        int power = 0;
        // The hold is checked first, as the promised power is what the cell will contain once the
        // element arrives.
        if (c->IsHeld()) {
            power = c->HeldPower();
        } else if (c->cellElement && !c->cellElement->gameObject().destroyPending()) {
            power = c->cellElement->power;
        } else {
            continue;
        }
        _currentCell->Add(index, power);
        log.debug(std::to_string(power));
    }
    Tovik::Common::SaveLoadSystem::SaveGrid(_currentCell);
}

void MergeGrid::CreateCells() {
    if (!cell) return;
    for (int i = 0; i < cellCount; ++i) {
        engine::GameObject& copy = world().instantiate(cell->gameObject(), &transform());
        // A template without a GridCell yields an empty handle that still takes an index, so code
        // walking _gridCells has to check each entry.
        _gridCells.emplace_back(copy.getComponent<GridCell>());
    }
}

void MergeGrid::Start() {
    // Cells must exist before the restore starts, because LoadCells matches saved indices against
    // _gridCells.
    CreateCells();
    startRoutine(LoadCells());
    if (IsEmpty() && fallButton) fallButton->setActive(false);
    _cellCount = static_cast<int>(_gridCells.size());
    MergeManager::mergeEvent.add(this, &MergeGrid::SaveCells);
}

// Works in two phases. Before the first wait it checks and holds all the saved cells, then it
// creates the elements over the following frames. With no saved grid, the dictionary stays the
// empty one made with the component.
engine::Routine MergeGrid::LoadCells() {
    std::optional<Tovik::Common::GridData> data = Tovik::Common::SaveLoadSystem::LoadGrid();
    if (!data || !data->currentGrid) co_return;
    _currentCell = data->currentGrid;

    // The restore walks the entries as loaded: a save made while it runs rebuilds the
    // dictionary, and walking that instead would skip or repeat entries.
    struct Pending {
        int index;
        // Points into the merge table's vector and is used across frames, so the table's rows must
        // not change while the restore runs.
        const MergeTable::MergeObjects* row;
        engine::Handle<GridCell> cell;
    };
    std::vector<Pending> pending;
    for (const auto& [index, power] : _currentCell->Entries()) {
        engine::Handle<GridCell> target;
        // On a board of 10 cells, a saved index of 12 or -1 leaves target empty and the entry is
        // dropped with a warning.
        if (index >= 0 && index < static_cast<int>(_gridCells.size()))
            target = _gridCells[static_cast<std::size_t>(index)];
        const MergeTable::MergeObjects* row =
            mergeScriptable ? mergeScriptable->RowFor(power) : nullptr;
        // A row without an element template is treated like a power the table does not have.
        if (row && !row->ball) row = nullptr;
        if (!target) {
            world().log().warningf("Saved cell {} is not on this board; its element is dropped",
                                   index);
            continue;
        }
        if (!row) {
            world().log().warningf(
                "Saved power {} in cell {} has no element in the merge table; it is dropped", power,
                index);
            continue;
        }
        // Until its element takes it, a saved cell takes neither purchases nor drops.
        target->HoldForPower(power);
        pending.push_back({index, row, target});
    }
    co_await engine::nextFrame();
    for (const Pending& p : pending) {
        if (!p.row || !p.cell) continue;
        engine::Handle<engine::GameObject> made =
            ElementFactory::Create(*p.row->ball, p.cell, ElementParent(), false);
        // With no controller on the new object, nothing would ever take the cell, and the hold
        // would block it for good.
        if (!made->getComponent<CellElementController>()) p.cell->ReleaseHold();
        // Each element is activated a frame after its creation, in the same step that creates the
        // next one. The handle is checked again because the object may be destroyed during the
        // wait.
        co_await engine::nextFrame();
        if (made) made->setActive(true);
    }
}
