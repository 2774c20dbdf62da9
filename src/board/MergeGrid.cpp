// The board's cells, its purchases, and its saved state.
#include "board/MergeGrid.h"

#include <cstdint>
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

// Keeps the merge board's list of cells, puts bought elements into free ones and carries the board
// across runs as a dictionary of cell key to power. Start creates the board's own cells before the
// restore routine, because turning a key into a cell needs their position and count in _gridCells.
// Purchases and merges both end in SaveCells, which rebuilds the whole dictionary from the cells.
// Holds on cells tie this together: a promised cell is skipped by purchases yet still saved with
// its promised power.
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
        .readOnly("_firstOwnCell", &MergeGrid::_firstOwnCell)
        .readOnly("_ownCellCount", &MergeGrid::_ownCellCount);
    // The template arguments pick the AddCell that takes a power, not the overload that takes a
    // cell.
    t.op<void, int>("AddCell", &MergeGrid::AddCell).op("SaveCells", &MergeGrid::SaveCells);
}

bool MergeGrid::IsEmpty() const {
    return !_currentCell || _currentCell->Count() == 0;
}

bool MergeGrid::IsAvailable() {
    return static_cast<bool>(FindEmptyGridCell());
}

// Goes in joining order, so the lowest free index wins. A held cell can still look empty, hence
// the separate check.
engine::Handle<GridCell> MergeGrid::FindEmptyGridCell() {
    for (const auto& c : _gridCells)
        if (c && c->IsEmpty() && !c->IsHeld()) return c;
    return nullptr;
}

// Elements become siblings of the board, not its children; a board at the root gives elements at
// the root.
engine::Transform* MergeGrid::ElementParent() const {
    return transform().parent();
}

void MergeGrid::AddCell(int power) {
    engine::Handle<GridCell> target = FindEmptyGridCell();
    if (!target) return;
    if (mergeScriptable) {
        if (const MergeTable::MergeObjects* row = mergeScriptable->RowFor(power);
            row && row->ball) {
            engine::Handle<engine::GameObject> made =
                ElementFactory::Create(*row->ball, target, ElementParent(), true);
            // Seats the element at once instead of waiting for the element to take its starting
            // cell.
            target->SetCellElement(made->getComponent<CellElementController>());
            addCellEvent.raise();
        }
    }
    if (fallButton) fallButton->setActive(true);
    SaveCells();
}

void MergeGrid::AddCell(engine::Handle<GridCell> joining) {
    if (joining) _gridCells.push_back(joining);
}

void MergeGrid::SaveCells() {
    _currentCell->Clear();
    engine::Log& log = world().log();
    const int count = static_cast<int>(_gridCells.size());
    for (int index = 0; index < count; ++index) {
        GridCell* c = _gridCells[static_cast<std::size_t>(index)].get();
        // A dead cell keeps its slot, so the cells after it keep their indices and therefore their
        // keys.
        if (!c) continue;
        int power = 0;
        // The hold is read first because its element is not in the cell yet. An element already
        // due for destruction counts as absent, or the next load would bring it back.
        if (c->IsHeld()) {
            power = c->HeldPower();
        } else if (c->cellElement && !c->cellElement->gameObject().destroyPending()) {
            power = c->cellElement->power;
        } else {
            continue;
        }
        _currentCell->Add(SaveKey(index), power);
        log.debug(std::to_string(power));
    }
    Tovik::Common::SaveLoadSystem::SaveGrid(_currentCell);
}

// With 2 cells joined before a board of 9, index 1 gives 20001, index 2 gives 10000, index 10
// gives 10008 and index 11 gives 20002.
int MergeGrid::SaveKey(int index) const {
    if (index < _firstOwnCell) return kSoldierKeys + index;
    if (index < _firstOwnCell + _ownCellCount) return kBoardKeys + index - _firstOwnCell;
    return kSoldierKeys + index - _ownCellCount;
}

// Inverse of SaveKey: with the same 2 and 9, key 20002 gives joined 2, then index 11. A key for an
// own cell beyond the count becomes -1, so it cannot land on a cell that joined later.
engine::Handle<GridCell> MergeGrid::CellForKey(int key) const {
    const auto size = static_cast<std::int64_t>(_gridCells.size());
    std::int64_t index = key;
    if (key >= kSoldierKeys) {
        const std::int64_t joined = std::int64_t{key} - kSoldierKeys;
        index = joined < _firstOwnCell ? joined : joined + _ownCellCount;
    } else if (key >= kBoardKeys) {
        const std::int64_t own = std::int64_t{key} - kBoardKeys;
        index = own < _ownCellCount ? _firstOwnCell + own : -1;
    }
    if (index < 0 || index >= size) return nullptr;
    return _gridCells[static_cast<std::size_t>(index)];
}

void MergeGrid::CreateCells() {
    _firstOwnCell = static_cast<int>(_gridCells.size());
    if (!cell) return;
    for (int i = 0; i < cellCount; ++i) {
        engine::GameObject& copy = world().instantiate(cell->gameObject(), &transform());
        _gridCells.emplace_back(copy.getComponent<GridCell>());
    }
    _ownCellCount = static_cast<int>(_gridCells.size()) - _firstOwnCell;
}

void MergeGrid::Start() {
    CreateCells();
    startRoutine(LoadCells());
    if (IsEmpty() && fallButton) fallButton->setActive(false);
    MergeManager::mergeEvent.add(this, &MergeGrid::SaveCells);
}

engine::Routine MergeGrid::LoadCells() {
    std::optional<Tovik::Common::GridData> data = Tovik::Common::SaveLoadSystem::LoadGrid();
    if (!data || !data->currentGrid) co_return;
    _currentCell = data->currentGrid;

    // The restore walks the entries as loaded: a save made while it runs rebuilds the
    // dictionary, and walking that instead would skip or repeat entries.
    struct Pending {
        // Points into the merge table, so the table's rows must stay unchanged until the restore
        // ends.
        const MergeTable::MergeObjects* row;
        engine::Handle<GridCell> cell;
    };
    std::vector<Pending> pending;
    for (const auto& [key, power] : _currentCell->Entries()) {
        engine::Handle<GridCell> target = CellForKey(key);
        const MergeTable::MergeObjects* row =
            mergeScriptable ? mergeScriptable->RowFor(power) : nullptr;
        // A row without a template counts as no row, so its cell is never held for an element that
        // cannot be made.
        if (row && !row->ball) row = nullptr;
        if (!target) {
            world().log().warningf("Saved cell {} is not on this board; its element is dropped",
                                   key);
            continue;
        }
        // Only a foreign or damaged file names one cell under both an old and a new key.
        if (target->IsHeld()) {
            world().log().warningf("Saved cell {} is named twice; its element is dropped", key);
            continue;
        }
        if (!row) {
            world().log().warningf(
                "Saved power {} in cell {} has no element in the merge table; it is dropped", power,
                key);
            continue;
        }
        // Until its element takes it, a saved cell takes neither purchases nor drops.
        target->HoldForPower(power);
        pending.push_back({row, target});
    }
    co_await engine::nextFrame();
    for (const Pending& p : pending) {
        if (!p.row || !p.cell) continue;
        engine::Handle<engine::GameObject> made =
            ElementFactory::Create(*p.row->ball, p.cell, ElementParent(), false);
        // Without a CellElementController nothing would ever take the cell and end its hold.
        if (!made->getComponent<CellElementController>()) p.cell->ReleaseHold();
        co_await engine::nextFrame();
        // The copy may have been destroyed during the frame just waited.
        if (made) made->setActive(true);
    }
}
