// A small board world for the board tests: cell and element templates, a merge table of
// powers 0 to `maxPower`, a board, a merge resolver, and helpers to run frames and read cells.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/CellElementController.h"
#include "board/GridCell.h"
#include "board/MergeGrid.h"
#include "board/MergeManager.h"
#include "board/MergeTable.h"
#include "engine/probe.h"
#include "engine/world.h"
#include "test_support/temp_dir.h"

// A cell that joins the board by itself and never counts as empty, as a soldier's does.
class JoiningCell : public GridCell {
  public:
    static void Reflect(engine::TypeBuilder<JoiningCell>& t);
    int sets = 0;
    int resets = 0;
    void Awake() override;
    void SetCellElement(engine::Handle<CellElementController> newCell) override {
        ++sets;
        GridCell::SetCellElement(newCell);
    }
    void ResetCellElement() override {
        ++resets;
        GridCell::ResetCellElement();
    }
    bool IsEmpty() override { return false; }
};

struct BoardOptions {
    int cellCount = 6;
    int maxPower = 5;
    int joiningCells = 0;  // cells of the board's list created before the board starts
    bool withEffects = true;
    bool withFallButton = true;
};

class BoardWorld {
  public:
    explicit BoardWorld(const std::filesystem::path& dataFolder, BoardOptions options = {});

    engine::World world;
    BoardOptions options;
    std::unique_ptr<MergeTable> table;
    engine::Handle<engine::GameObject> canvas;
    engine::Handle<MergeGrid> grid;
    engine::Handle<MergeManager> manager;
    engine::Handle<engine::GameObject> fallButton;
    std::vector<engine::Handle<JoiningCell>> joining;

    void frames(int n = 1) { testkit::runFrames(world, n, 1.0f / 60.0f); }
    // Starts the scene (the board's start runs in the first frame).
    void start() { frames(1); }

    engine::Handle<GridCell> cell(int index) const { return grid->Cells().at(index); }
    // Power in each cell of the board's list, -1 for an empty one.
    std::vector<int> powers() const;
    // Live elements in the scene.
    std::vector<CellElementController*> elements() const {
        return world.findObjectsOfType<CellElementController>();
    }
    int elementCount() const { return static_cast<int>(elements().size()); }
    // The saved file's entries as (index, power).
    std::vector<std::pair<int, int>> saved() const;
};

// Saved keys of the board's own cell i and of the n-th cell that joined by itself.
constexpr int own(int i) {
    return MergeGrid::kBoardKeys + i;
}
constexpr int joined(int n) {
    return MergeGrid::kSoldierKeys + n;
}

// Every element object, active or not, as "power" or "power(off)", in creation order.
std::vector<std::string> elementStates(const engine::World& world);
// Counts the raisings of a static channel without payload while it lives.
struct RaiseCounter {
    explicit RaiseCounter(engine::World& world, Channel<>& channel);
    int count = 0;
    engine::Handle<engine::GameObject> owner;
};
