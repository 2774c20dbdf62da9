// Elements: taking and settling on the starting cell, and the drop rules.
#include <gtest/gtest.h>

#include "engine/transform.h"
#include "test_support/board_world.h"

namespace {

// A board of six cells laid out on a row, with elements bought into the first cells.
struct DropBoard {
    // Cell i is placed at x = i, so a position tells which cell an element rests on. The cells are
    // laid out before anything is bought, because an element is placed at its cell on creation.
    // Buys fill the cells in order, and 20 frames are a third of a second, more than the quarter
    // second an element takes to settle.
    explicit DropBoard(const std::filesystem::path& dir, std::vector<int> bought,
                       BoardOptions o = {})
        : b(dir, o) {
        b.start();
        for (int i = 0; i < static_cast<int>(b.grid->Cells().size()); ++i)
            b.cell(i)->transform().setPosition({static_cast<float>(i), 0, 0});
        for (int p : bought) b.grid->AddCell(p);
        b.frames(20);  // past the settle
    }
    engine::Handle<CellElementController> at(int index) { return b.cell(index)->cellElement; }
    BoardWorld b;
};

// Keeps bare pointers because the elements may be gone by the time they are checked; they may be
// compared but not followed. The listener holds this record's address, so the record must not be
// copied or moved while merges can be raised.
struct MergeRecord {
    std::vector<std::pair<CellElementController*, CellElementController*>> calls;
    engine::Handle<engine::GameObject> owner;
    explicit MergeRecord(engine::World& w) {
        auto& o = w.createObject("MergeRecord");
        owner = &o;
        CellElementController::mergeEvent.add(o, [this](engine::Handle<CellElementController> a,
                                                        engine::Handle<CellElementController> c) {
            calls.push_back({a.get(), c.get()});
        });
    }
};

}  // namespace

TEST(CellElementStart, TakesItsCellAtOnceAndSettlesAfterAQuarterSecondOfRealTime) {
    TempDir dir;
    BoardWorld b(dir.path());
    b.start();
    b.cell(2)->transform().setPosition({5, 1, 0});
    b.world.time().timeScale = 0;  // the settle runs on real time
    // Buys take the first free cell, so the third element lands in cell 2, the one that was moved.
    b.grid->AddCell(1);
    b.grid->AddCell(1);
    b.grid->AddCell(1);
    auto e = b.cell(2)->cellElement;
    ASSERT_TRUE(e);
    EXPECT_EQ(e->transform().position(), glm::vec3(5, 1, 0));  // placed by its creator
    e->transform().setPosition({9, 9, 9});                     // dragged before it settled
    b.frames(1);
    EXPECT_EQ(e->_gridCell.get(), b.cell(2).get());
    // With the frame before, 14 frames make 0.233 s, just short of the settle, so the dragged
    // position still stands.
    b.frames(13);  // 14/60 s
    EXPECT_EQ(e->transform().position(), glm::vec3(9, 9, 9));
    b.frames(2);  // 16/60 s > 0.25 s
    EXPECT_EQ(e->transform().position(), glm::vec3(5, 1, 0));
    EXPECT_EQ(e->RestingPosition(), glm::vec3(5, 1, 0));
}

TEST(CellElementDrop, TheDropRules) {
    struct Case {
        const char* name;
        std::vector<int> bought;  // powers in cells 0, 1, ...
        int from, to;             // to == -1: outside every cell
        std::vector<int> after;   // powers per cell right after the drop
        bool backToRest;          // the element jumps back to its resting position
        bool mergeAsked;          // one frame later
    };
    // In the lists, -1 is an empty cell. Equal powers leave both elements where they are, because
    // the drop itself only asks for the merge.
    const Case cases[] = {
        {"other power", {1, 2}, 0, 1, {1, 2, -1, -1, -1, -1}, true, false},
        {"empty cell", {1, 2}, 0, 4, {-1, 2, -1, -1, 1, -1}, false, false},
        {"equal power", {2, 2}, 0, 1, {2, 2, -1, -1, -1, -1}, false, true},
        {"outside", {1, 2}, 0, -1, {1, 2, -1, -1, -1, -1}, true, false},
        {"own cell", {1, 2}, 0, 0, {1, 2, -1, -1, -1, -1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        DropBoard d(dir.path(), c.bought);
        MergeRecord merges(d.b.world);
        auto e = d.at(c.from);
        auto target = c.to >= 0 ? d.at(c.to) : engine::Handle<CellElementController>();
        int moved = 0;
        auto& listener = d.b.world.createObject("Listener");
        e->moveElementEvent.add(listener, [&moved] { ++moved; });
        const auto savedBefore = d.b.saved();
        CellElementController* dropped = e.get();
        CellElementController* hit = target.get();  // the resolver destroys both in the next frame

        // This point is on no cell, so going back, snapping to the new cell and staying put give
        // three different positions.
        const glm::vec3 letGo{2.5f, 3, 0};
        e->transform().setPosition(letGo);
        e->MoveElement(c.to >= 0 ? d.b.cell(c.to) : nullptr);
        EXPECT_EQ(moved, 1);
        EXPECT_EQ(d.b.powers(), c.after);
        if (c.backToRest)
            EXPECT_EQ(e->transform().position(), glm::vec3(c.from, 0, 0));
        else if (c.mergeAsked)
            EXPECT_EQ(e->transform().position(), letGo);  // stays until resolved
        else
            EXPECT_EQ(e->transform().position(), glm::vec3(c.to, 0, 0));
        // Only a completed move changes the resting position; a refused drop or a requested merge
        // keeps the starting cell's.
        EXPECT_EQ(e->RestingPosition(),
                  glm::vec3(c.backToRest || c.mergeAsked ? c.from : c.to, 0, 0));
        // The merge is raised in the next frame, not inside MoveElement, which is why both
        // elements could still be checked above.
        EXPECT_TRUE(merges.calls.empty());
        EXPECT_EQ(d.b.saved(), savedBefore);  // a move does not save

        d.b.frames(1);
        if (c.mergeAsked) {
            ASSERT_EQ(merges.calls.size(), 1u);
            // The dropped element comes first and the one it landed on second.
            EXPECT_EQ(merges.calls[0].first, dropped);
            EXPECT_EQ(merges.calls[0].second, hit);
        } else {
            EXPECT_TRUE(merges.calls.empty());
        }
    }
}

TEST(CellElementDrop, OnItsOwnCellEmptiesAndRefillsTheCell) {
    TempDir dir;
    DropBoard d(dir.path(), {}, {.joiningCells = 1});
    // Buying passes over the joining cell 0, so the element starts in cell 1.
    d.b.grid->AddCell(2);
    d.b.frames(20);
    d.at(1)->MoveElement(d.b.cell(0));  // onto the joining cell
    auto& joining = *d.b.joining[0];
    EXPECT_EQ(joining.sets, 1);
    // The cell is emptied and then filled again, which counts one reset and a second set although
    // the element ends where it began.
    d.at(0)->MoveElement(d.b.cell(0));
    EXPECT_EQ(joining.resets, 1);
    EXPECT_EQ(joining.sets, 2);
    EXPECT_EQ(d.b.powers()[0], 2);
}

TEST(CellElementDrop, BeforeItSettledARefusedDropGoesBackToWhereItWasPlaced) {
    TempDir dir;
    BoardWorld b(dir.path());
    b.start();
    b.cell(1)->transform().setPosition({3, 0, 0});
    b.grid->AddCell(1);
    b.grid->AddCell(2);
    // One frame is well short of the quarter second, yet the resting position is already known, so
    // the refused drop returns to (3, 0, 0) and not to (7, 7, 7).
    b.frames(1);
    auto e = b.cell(1)->cellElement;
    e->transform().setPosition({7, 7, 7});
    e->MoveElement(b.cell(0));  // another power
    EXPECT_EQ(e->transform().position(), glm::vec3(3, 0, 0));
}

TEST(MergeTableRows, OnlyTheFirstRowOfAPowerIsUsed) {
    TempDir dir;
    BoardWorld b(dir.path(), {.maxPower = 2});
    MergeTable::MergeObjects duplicate = b.table->mergeObjects[1];
    duplicate.ball = b.world.findTemplate("Ball2");
    b.table->mergeObjects.push_back(duplicate);  // a second row for power 1
    b.start();
    b.grid->AddCell(1);
    b.frames(1);
    EXPECT_EQ(b.powers()[0], 1);
    // The copy sits at the end of the table with the same power, but the search stops at the first
    // match, index 1.
    EXPECT_EQ(b.table->IndexOf(1), 1);
}
