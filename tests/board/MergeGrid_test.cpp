// The board: purchases into the first empty cell, joining cells, saves, and the restore.
#include <gtest/gtest.h>

#include "engine/transform.h"
#include "flow/SaveLoadSystem.h"
#include "test_support/board_world.h"

using Saved = std::vector<std::pair<int, int>>;

TEST(MergeGridFirstRun, NoFileRestoresNothingAndTheFirstPurchaseShowsTheButtonAndSaves) {
    TempDir dir;
    BoardWorld b(dir.path());
    RaiseCounter added(b.world, MergeGrid::addCellEvent);
    b.start();
    b.frames(3);
    EXPECT_TRUE(b.grid->IsEmpty());
    EXPECT_EQ(b.elementCount(), 0);
    EXPECT_FALSE(b.fallButton->activeSelf());
    EXPECT_TRUE(b.world.log().contains(engine::LogLevel::Warning, "Save file not found in"));

    b.grid->AddCell(3);
    EXPECT_EQ(added.count, 1);
    EXPECT_TRUE(b.fallButton->activeSelf());
    EXPECT_EQ(b.saved(), (Saved{{own(0), 3}}));
    EXPECT_FALSE(b.grid->IsEmpty());
    // Occupied from the call on, before the element's own start.
    EXPECT_EQ(b.powers()[0], 3);
    b.frames(1);
    EXPECT_EQ(elementStates(b.world), (std::vector<std::string>{"3"}));
    EXPECT_TRUE(b.world.log().contains(engine::LogLevel::Debug, "3"));
}

TEST(MergeGridAdd, FillsCellsInOrderAndAFullBoardChangesNothing) {
    TempDir dir;
    BoardWorld b(dir.path(), {.cellCount = 3});
    RaiseCounter added(b.world, MergeGrid::addCellEvent);
    b.start();
    for (int p : {1, 2, 3}) b.grid->AddCell(p);
    EXPECT_EQ(b.powers(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(b.grid->IsAvailable());
    // Two signs of a save are recorded, the file time and the log length. A rewrite within the
    // clock's resolution could leave the time unchanged, but its debug lines would still show.
    const auto before = std::filesystem::last_write_time(dir.path() / "grid.tovik");
    const auto lines = b.world.log().lines().size();

    b.grid->AddCell(1);
    EXPECT_EQ(added.count, 3);
    EXPECT_EQ(b.elementCount(), 3);
    EXPECT_EQ(b.world.log().lines().size(), lines);  // no debug lines: no save
    EXPECT_EQ(std::filesystem::last_write_time(dir.path() / "grid.tovik"), before);
}

TEST(MergeGridAdd, APowerWithoutARowAddsNothingButShowsTheButtonAndSaves) {
    TempDir dir;
    BoardWorld b(dir.path(), {.cellCount = 3, .maxPower = 2});
    RaiseCounter added(b.world, MergeGrid::addCellEvent);
    b.start();
    b.grid->AddCell(1);
    b.fallButton->setActive(false);
    b.grid->AddCell(9);
    EXPECT_EQ(added.count, 1);
    EXPECT_EQ(b.elementCount(), 1);
    EXPECT_TRUE(b.fallButton->activeSelf());
    EXPECT_EQ(b.saved(), (Saved{{own(0), 1}}));
}

TEST(MergeGridCells, JoiningCellsTakeTheFirstIndicesAndAreNeverPicked) {
    TempDir dir;
    BoardWorld b(dir.path(), {.cellCount = 3, .joiningCells = 2});
    b.start();
    ASSERT_EQ(b.grid->Cells().size(), 5u);
    EXPECT_EQ(b.cell(0).get(), b.joining[0].get());
    EXPECT_EQ(b.cell(1).get(), b.joining[1].get());
    // Four purchases meet three ordinary cells, at indices 2 to 4. The fourth is dropped although
    // both joining cells are still empty, and IsAvailable likewise leaves them out.
    for (int p : {1, 2, 3, 4}) b.grid->AddCell(p);
    EXPECT_EQ(b.powers(), (std::vector<int>{-1, -1, 1, 2, 3}));
    EXPECT_FALSE(b.grid->IsAvailable());
    EXPECT_EQ(b.joining[0]->sets, 0);
}

TEST(MergeGridSave, WritesExactlyTheOccupiedIndicesJoiningCellsIncluded) {
    TempDir dir;
    BoardWorld b(dir.path(), {.cellCount = 6, .joiningCells = 1});
    b.start();
    b.grid->AddCell(2);  // cell 1
    b.grid->AddCell(4);  // cell 2
    b.frames(30);        // settled
    auto first = b.cell(1)->cellElement;
    auto second = b.cell(2)->cellElement;
    first->MoveElement(b.cell(0));  // onto the joining cell
    second->MoveElement(b.cell(5));
    EXPECT_EQ(b.saved(), (Saved{{own(0), 2}, {own(1), 4}}));  // moves do not save
    b.grid->SaveCells();
    EXPECT_EQ(b.saved(), (Saved{{joined(0), 2}, {own(4), 4}}));
}

TEST(MergeGridSave, ACellJoiningAfterTheStartKeepsItsElementWhenItJoinsFirstNextTime) {
    TempDir dir;
    {
        BoardWorld b(dir.path(), {.cellCount = 3, .joiningCells = 1});
        b.start();
        auto& late = b.world.createObject("LateSoldier", &b.canvas->transform());
        late.addComponent<JoiningCell>();
        ASSERT_EQ(b.grid->Cells().size(), 5u);
        b.grid->AddCell(1);
        b.grid->AddCell(3);
        b.frames(30);
        b.cell(1)->cellElement->MoveElement(b.cell(4));  // onto the late cell
        b.grid->AddCell(2);
        EXPECT_EQ(b.saved(), (Saved{{own(0), 2}, {own(1), 3}, {joined(1), 1}}));
    }
    // Next time both joining cells are there before the board: its own cells move up a place,
    // and every element still comes back to the cell it was saved from.
    BoardWorld b(dir.path(), {.cellCount = 3, .joiningCells = 2});
    b.start();
    b.frames(5);
    EXPECT_EQ(b.powers(), (std::vector<int>{-1, 1, 2, 3, -1}));
    EXPECT_EQ(b.joining[1]->sets, 1);
}

TEST(MergeGridRestore, AnOlderSaveNumberingCellsInJoiningOrderIsReadThatWay) {
    TempDir dir;
    {
        engine::World w(testWorld(dir.path()));
        auto old = std::make_shared<Tovik::Common::ManagedDictionary>();
        old->Add(0, 3);  // the soldier's cell, which joined first
        old->Add(2, 1);
        Tovik::Common::SaveLoadSystem::SaveGrid(old);
    }
    BoardWorld b(dir.path(), {.cellCount = 3, .joiningCells = 1});
    b.start();
    b.frames(4);
    EXPECT_EQ(b.powers(), (std::vector<int>{3, -1, 1, -1}));
    b.grid->SaveCells();  // written again in today's keys
    EXPECT_EQ(b.saved(), (Saved{{joined(0), 3}, {own(1), 1}}));
}

namespace {
// A first run that leaves `powers` in cells 0, 1, ... of the grid file.
void seed(const std::filesystem::path& folder, std::vector<int> powers, BoardOptions o = {}) {
    // This world is gone when the function returns, so only the file is left for the next board.
    // Each purchase saves by itself; powers beyond the number of cells would be dropped.
    BoardWorld b(folder, o);
    b.start();
    for (int p : powers) b.grid->AddCell(p);
}
}  // namespace

TEST(MergeGridRestore, OneElementPerFrameAfterTheBoardStarts) {
    TempDir dir;
    seed(dir.path(), {1, 2, 3});
    BoardWorld b(dir.path());
    RaiseCounter added(b.world, MergeGrid::addCellEvent);
    b.start();  // the board starts: frame 0 of the restore
    // The saved cells already count, although no element has been created yet.
    EXPECT_FALSE(b.grid->IsEmpty());
    EXPECT_TRUE(b.fallButton->activeSelf());  // a saved board keeps it
    using S = std::vector<std::string>;
    EXPECT_EQ(elementStates(b.world), S{});
    b.frames(1);
    // An element is created inactive in one frame and activated in the next, while the following
    // one is created. Three elements therefore need four frames until all are active.
    EXPECT_EQ(elementStates(b.world), (S{"1(off)"}));
    b.frames(1);
    EXPECT_EQ(elementStates(b.world), (S{"1", "2(off)"}));
    b.frames(1);
    EXPECT_EQ(elementStates(b.world), (S{"1", "2", "3(off)"}));
    b.frames(1);
    EXPECT_EQ(elementStates(b.world), (S{"1", "2", "3"}));
    b.frames(1);
    EXPECT_EQ(b.powers(), (std::vector<int>{1, 2, 3, -1, -1, -1}));
    EXPECT_EQ(added.count, 0);  // a restore raises nothing and does not save
}

TEST(MergeGridRestore, AnElementMovedWithoutALaterSaveComesBackInItsOldCell) {
    TempDir dir;
    {
        BoardWorld b(dir.path());
        b.start();
        b.grid->AddCell(2);
        b.frames(30);
        // Changes the running board only. The file still holds what the purchase wrote, power 2 in
        // cell 0.
        b.cell(0)->cellElement->MoveElement(b.cell(4));
        EXPECT_EQ(b.powers()[4], 2);
    }
    BoardWorld b(dir.path());
    b.start();
    // One frame to create the element, one to activate it and one for it to take its cell.
    b.frames(3);
    EXPECT_EQ(b.powers(), (std::vector<int>{2, -1, -1, -1, -1, -1}));
}

TEST(MergeGridRestore, AJoiningCellGetsItsSavedElementBack) {
    TempDir dir;
    {
        BoardWorld b(dir.path(), {.joiningCells = 1});
        b.start();
        b.grid->AddCell(3);
        b.frames(30);
        b.cell(1)->cellElement->MoveElement(b.cell(0));
        b.grid->SaveCells();
    }
    // Saved indices count joining cells first, so this board needs the same number of them; with
    // none, index 0 would be an ordinary cell.
    BoardWorld b(dir.path(), {.joiningCells = 1});
    b.start();
    b.frames(3);
    EXPECT_EQ(b.powers()[0], 3);
    EXPECT_EQ(b.joining[0]->sets, 1);  // the restored element took it when it started
}

TEST(MergeGridRestore, UnknownPowersAndIndicesWithoutACellAreSkipped) {
    TempDir dir;
    // Saved by a board with more cells and more powers than the one that restores.
    seed(dir.path(), {1, 7, 2, 1, 1, 1, 1, 2}, {.cellCount = 8, .maxPower = 8});
    BoardWorld b(dir.path(), {.cellCount = 6, .maxPower = 5});
    b.start();
    EXPECT_TRUE(b.world.log().contains(engine::LogLevel::Warning, "Saved cell 10006"));
    EXPECT_TRUE(b.world.log().contains(engine::LogLevel::Warning, "Saved cell 10007"));
    EXPECT_TRUE(b.world.log().contains(engine::LogLevel::Warning, "Saved power 7 in cell 10001"));
    // Power 7 has no row: skipped without a frame of its own.
    b.frames(1 + 5);
    EXPECT_EQ(b.elementCount(), 5);
    b.frames(1);
    EXPECT_EQ(b.powers(), (std::vector<int>{1, -1, 2, 1, 1, 1}));
    b.grid->SaveCells();
    EXPECT_EQ(b.saved(), (Saved{{own(0), 1}, {own(2), 2}, {own(3), 1}, {own(4), 1}, {own(5), 1}}));
}

TEST(MergeGridRestore, SavedCellsAreHeldUntilTheirElementsTakeThem) {
    TempDir dir;
    seed(dir.path(), {1, 2, 3});
    BoardWorld b(dir.path());
    b.start();
    // A purchase in the restore's first frame: cells 0 to 2 are promised to the restore.
    b.grid->AddCell(4);
    EXPECT_EQ(b.powers(), (std::vector<int>{-1, -1, -1, 4, -1, -1}));
    // ... and its save keeps the elements still on their way.
    EXPECT_EQ(b.saved(), (Saved{{own(0), 1}, {own(1), 2}, {own(2), 3}, {own(3), 4}}));
    b.frames(2);
    b.grid->AddCell(5);
    EXPECT_EQ(b.saved(), (Saved{{own(0), 1}, {own(1), 2}, {own(2), 3}, {own(3), 4}, {own(4), 5}}));
    b.frames(4);
    EXPECT_EQ(b.powers(), (std::vector<int>{1, 2, 3, 4, 5, -1}));
    EXPECT_EQ(b.elementCount(), 5);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(b.cell(i)->IsHeld()) << i;
}

TEST(MergeGridRestore, ADropOnACellTheRestoreHasNotPlacedIsRefused) {
    TempDir dir;
    seed(dir.path(), {1, 1, 1, 1});
    BoardWorld b(dir.path());
    b.start();
    b.frames(2);  // the first restored element is active, the last three are still to come
    b.frames(1);
    auto first = b.cell(0)->cellElement;
    ASSERT_TRUE(first);
    EXPECT_TRUE(b.cell(3)->IsHeld());
    // Moved off its cell first, so that the return checked below is a visible change.
    first->transform().setPosition({50, 0, 0});
    // Cell 3 has no element yet, only the promise of one. Accepting the drop would leave two
    // elements claiming the same cell, and the equal power does not turn it into a merge.
    first->MoveElement(b.cell(3));
    EXPECT_EQ(first->_gridCell.get(), b.cell(0).get());
    EXPECT_EQ(first->transform().position(), first->RestingPosition());
    // The fourth element is created, activated and given its cell in these three frames,
    // undisturbed by the refused drop.
    b.frames(3);
    EXPECT_EQ(b.powers(), (std::vector<int>{1, 1, 1, 1, -1, -1}));
}
