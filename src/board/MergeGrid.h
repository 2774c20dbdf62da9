// The merge board: creates its cells, keeps every cell that can hold an element, adds new
// elements to the first empty cell, and saves and restores which power sits in which cell.
#pragma once

#include <memory>
#include <vector>

#include "board/MergeTable.h"
#include "core/Channel.h"
#include "core/ManagedDictionary.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"

class GridCell;

class MergeGrid : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<MergeGrid>& t);

    static Channel<> addCellEvent;
    engine::Handle<engine::GameObject> fallButton;  // may be none
    engine::Handle<engine::Text> priceText;         // not read by the game
    engine::Handle<MergeTable> mergeScriptable;
    engine::Handle<GridCell> cell;  // the template of the board's own cells
    int cellCount = 0;

    // True when the last saved or loaded state has no entry.
    bool IsEmpty() const;
    // True when some cell can take a new element.
    bool IsAvailable();
    void AddCell(int power);
    // A cell that joins the board by itself (a soldier's); it takes the next index.
    void AddCell(engine::Handle<GridCell> cell);

    // Saved keys name a cell by what it is, whenever it joined: the board's own cell i is
    // kBoardKeys + i, the n-th cell that joined by itself (soldier n's, as soldiers are owned in
    // order) kSoldierKeys + n. Keys below kBoardKeys come from older saves, which numbered the
    // cells in the order they joined; they are read that way.
    static constexpr int kBoardKeys = 10000;
    static constexpr int kSoldierKeys = 20000;
    void SaveCells();

    void Start() override;

    const std::vector<engine::Handle<GridCell>>& Cells() const { return _gridCells; }

  private:
    engine::Handle<GridCell> FindEmptyGridCell();
    void CreateCells();
    engine::Routine LoadCells();
    engine::Transform* ElementParent() const;
    int SaveKey(int index) const;
    engine::Handle<GridCell> CellForKey(int key) const;

    std::vector<engine::Handle<GridCell>> _gridCells;
    std::shared_ptr<Tovik::Common::ManagedDictionary> _currentCell =
        std::make_shared<Tovik::Common::ManagedDictionary>();
    // Where the board's own cells sit in _gridCells: after the cells that joined before it
    // started, before those that joined later.
    int _firstOwnCell = 0;
    int _ownCellCount = 0;
};
