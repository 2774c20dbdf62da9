// Picking and dropping with touches at screen points over the world-space board.
#include <gtest/gtest.h>

#include "board/DragDrop.h"
#include "board/MergeControllerGun.h"
#include "board/level_fixture.h"
#include "core/WallChannels.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_events.h"

namespace {

using P = std::vector<int>;
// Equals the -1 that BoardLevel::powers() reports for a cell without an element, so expected
// boards compare directly with it.
constexpr int kEmpty = -1;

// Expands index and power pairs into all twelve cells: board({{7, 1}, {1, 2}}) holds 2 at index 1,
// 1 at index 7 and -1 in the other ten. Indices must lie in 0 to 11, since operator[] does not
// check them.
P board(std::initializer_list<std::pair<int, int>> filled) {
    P p(12, kEmpty);
    for (auto [i, power] : filled) p[static_cast<std::size_t>(i)] = power;
    return p;
}

// Reading a field as JSON needs a write context. This one resolves every object and asset to null,
// which is enough for a plain value such as a state name.
struct NoPaths : engine::WriteContext {
    engine::Json objectPath(const engine::GameObject*) const override { return nullptr; }
    engine::Json assetName(const engine::Asset*) const override { return nullptr; }
};

glm::vec2 emptySpace() {
    return {1000, 1800};
}  // top right corner, off the board

}  // namespace

// Where a drop lands decides what happens to the element picked from cell 0: each case buys
// tokens, drags the first from cell 0 to a point, and reads the board a few frames later.
TEST(MergeControllerDrop, WhereTheDropLandsDecidesTheMove) {
    enum Target { kCell, kOwnCellOffCentre, kEmptySpace };
    struct Case {
        const char* what;
        std::vector<int> bought;  // into cells 0, 1, ... in order
        Target target;
        int targetCell;  // for kCell
        P after;
        int endsOn;  // the cell the dragged element rests on; kEmpty when it merged away
    };
    const Case cases[] = {
        {"an empty cell: moves there", {1, 2}, kCell, 7, board({{7, 1}, {1, 2}}), 7},
        {"empty space: goes back", {2, 2}, kEmptySpace, 0, board({{0, 2}, {1, 2}}), 0},
        {"its own cell: stays", {4}, kOwnCellOffCentre, 0, board({{0, 4}}), 0},
        {"another power: goes back", {1, 2}, kCell, 1, board({{0, 1}, {1, 2}}), 0},
        {"an equal power: merges into the next", {2, 2}, kCell, 1, board({{1, 3}}), kEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        BoardLevel l(dir.path());
        // The channel callbacks keep this record's address, so no selection may be raised once it
        // has gone out of scope.
        SelectionRecord record(l.world);
        for (int power : c.bought) l.buy({power});
        auto e = l.at(0);
        // Kept only to compare addresses. After a merge the element is destroyed, so this pointer
        // must not be followed; the handle e is what tells whether it still exists.
        CellElementController* picked = e.get();
        const glm::vec2 to = c.target == kEmptySpace         ? emptySpace()
                             : c.target == kOwnCellOffCentre ? l.cellPoint(0) + glm::vec2(10, -10)
                                                             : l.cellPoint(c.targetCell);
        l.drag(l.cellPoint(0), to);
        // A merge needs four frames after the drop before the new element holds its cell. Reading
        // sooner could find the target still empty.
        l.frames(4);
        EXPECT_EQ(l.powers(), c.after);
        EXPECT_EQ(record.selected, (std::vector<CellElementController*>{picked}));
        EXPECT_EQ(record.unselects, 1);
        for (int i = 0; i < 12; ++i)  // the same-power highlight ends with the drop
            EXPECT_FALSE(l.cell(i)->samePowerEffect->activeSelf()) << "cell " << i;
        if (c.endsOn == kEmpty) {
            EXPECT_FALSE(e);
            // Powers 2 and 2 give 3, and the label has to follow. The element in cell 1 is a new
            // one, so it is fetched from the cell again.
            ASSERT_NE(l.at(1)->powerText.get(), nullptr);
            EXPECT_EQ(l.at(1)->powerText->text, "3");
        } else {
            ASSERT_TRUE(e);
            EXPECT_EQ(e->transform().position(), l.cell(c.endsOn)->transform().position());
        }
    }
}

TEST(MergeControllerDrop, TheDraggedElementCoversTheCellYetTheCellTakesTheDrop) {
    TempDir dir;
    BoardLevel l(dir.path());
    l.buy({3});
    auto e = l.at(0);
    const glm::vec2 target = l.cellPoint(5);
    l.touchDown(l.cellPoint(0));
    l.touchMove((l.cellPoint(0) + target) * 0.5f);
    l.touchMove(target);
    // The element follows the finger and lies over the cell, in front of it.
    const auto hits = l.world.system<engine::UiEvents>().raycastAll(target);
    // The two reads below index the list, so the test must stop here if it is shorter. The dragged
    // element is the front hit, so a drop that looked only at the first hit would never reach the
    // cell.
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.get(), &e->gameObject());
    EXPECT_EQ(hits[1].gameObject.get(), &l.cell(5)->gameObject());
    l.touchUp(target);
    EXPECT_EQ(l.powers(), board({{5, 3}}));
}

TEST(MergeControllerDrop, TheHeldElementDrawsInFrontOfEveryOtherElementUntilDropped) {
    TempDir dir;
    BoardLevel l(dir.path());
    l.buy({1, 2, 3});
    auto held = l.at(0);
    auto later = l.at(2);  // a later cell: drawn after the first one's element at rest
    // Position in the draw list, where a higher index is drawn later and so on top. An element
    // whose image is not in the list yields list.size(), which compares as in front of everything.
    auto drawIndex = [&](const CellElementController& e) {
        const auto list = engine::collectUiDrawList(l.world);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].graphic.get() == e.gameObject().getComponent<engine::Image>()) return i;
        return list.size();
    };
    // The baseline: at rest, cell 0's element is drawn before cell 2's. Without it the reversed
    // order below would prove nothing about the pick.
    ASSERT_LT(drawIndex(*held), drawIndex(*later));
    l.touchDown(l.cellPoint(0));
    l.touchMove(l.cellPoint(2));
    EXPECT_GT(drawIndex(*held), drawIndex(*later));
    // A drop on empty space sends the element back to cell 0, so the resting order has to return
    // with it.
    l.touchUp(emptySpace());
    EXPECT_LT(drawIndex(*held), drawIndex(*later));
}

TEST(MergeControllerPick, FurtherBeginsAreIgnoredWhileAnElementIsSelected) {
    TempDir dir;
    BoardLevel l(dir.path());
    SelectionRecord record(l.world);
    l.buy({1, 2});
    auto first = l.at(0);
    l.touchDown(l.cellPoint(0));
    l.touchDown(l.cellPoint(1), 1);  // a second finger on the other element
    // A selection is not tied to the finger that made it: the end of finger 1 drops what finger 0
    // picked. Powers 1 and 2 differ, so there is no merge.
    l.touchUp(l.cellPoint(1), 1);    // the drop of the first selection, where that finger ends
    EXPECT_EQ(record.selected, (std::vector<CellElementController*>{first.get()}));
    EXPECT_EQ(l.powers(), board({{0, 1}, {1, 2}}));  // dropped on another power: back
    // Cell 4 is free, so a selection that had survived would show up here as a move and as a
    // second unselect.
    l.touchUp(l.cellPoint(4));                       // nothing selected any more
    EXPECT_EQ(record.unselects, 1);
    EXPECT_EQ(l.powers(), board({{0, 1}, {1, 2}}));
}

TEST(MergeControllerPick, TheHeldMouseSlidingOntoAnElementSelectsIt) {
    TempDir dir;
    BoardLevel l(dir.path());
    SelectionRecord record(l.world);
    l.buy({1});
    // The button goes down where there is nothing to pick and stays down, so the later selection
    // cannot come from a fresh press.
    l.world.input().setMouse(emptySpace(), true);
    l.frames(3);
    EXPECT_TRUE(record.selected.empty());
    l.world.input().setMouse(l.cellPoint(0), true);
    l.frames(3);  // repeated begins are ignored once selected
    EXPECT_EQ(record.selected.size(), 1u);
}

TEST(MergeControllerPick, AnElementLayerThatNamesNoLayerPicksNothing) {
    TempDir dir;
    BoardLevel l(dir.path());
    SelectionRecord record(l.world);
    l.buy({1});
    auto* controller = l.world.findObjectOfType<MergeController>();
    // Start turns this name into a layer, so the new value counts only after the call below. With
    // the old layer the drag would move the element to cell 3.
    controller->cellElementLayer = "NoSuchLayer";
    controller->Start();  // looks the names up again (and listens a second time)
    l.drag(l.cellPoint(0), l.cellPoint(3));
    EXPECT_EQ(l.powers(), board({{0, 1}}));
    EXPECT_TRUE(record.selected.empty());
}

TEST(MergeControllerHighlight, CellsOfTheSamePowerLightUpUntilTheDrop) {
    TempDir dir;
    BoardLevel l(dir.path());
    l.buy({2, 1, 2, 2});
    auto lit = [&] {
        P out;
        for (int i = 0; i < 12; ++i) out.push_back(l.cell(i)->samePowerEffect->activeSelf());
        return out;
    };
    EXPECT_EQ(lit(), P(12, 0));
    l.touchDown(l.cellPoint(0));
    // With powers 2, 1, 2, 2 and cell 0 picked, cells 2 and 3 light up. The picked element's own
    // cell stays dark, as does cell 1 with its other power.
    EXPECT_EQ(lit(), (P{0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    l.touchUp(l.cellPoint(8));
    EXPECT_EQ(lit(), P(12, 0));
}

TEST(MergeControllerGone, ADropWhoseElementNoLongerExistsMovesNothing) {
    TempDir dir;
    BoardLevel l(dir.path());
    SelectionRecord record(l.world);
    l.buy({1, 1});
    auto* controller = l.world.findObjectOfType<MergeController>();
    l.touchDown(l.cellPoint(0));
    l.world.destroy(l.at(0)->gameObject());  // opened and removed, as a gift box is
    // Lets the removal finish while the finger is still down, so the drop meets a selection whose
    // element is gone.
    l.frames(1);
    l.touchUp(l.cellPoint(5));
    EXPECT_EQ(record.unselects, 1);
    EXPECT_EQ(l.powers(), board({{1, 1}}));
    const auto* field = controller->typeInfo().findField("currentState");
    // Back in Idle even though there was nothing to move. The field is looked up by its name as
    // text, so renaming it means changing this test too.
    EXPECT_EQ(field->toJson(*controller, NoPaths{}), "Idle");
}

TEST(MergeControllerFreeze, AfterTheLevelIsLostElementsStopFollowingButDropsStillWork) {
    TempDir dir;
    BoardLevel l(dir.path());
    l.buy({1});
    auto e = l.at(0);
    WallChannels::levelFailEvent.raise();
    const glm::vec3 rest = e->transform().position();
    l.touchDown(l.cellPoint(0));
    l.touchMove(l.cellPoint(4));
    EXPECT_EQ(e->transform().position(), rest);
    // The element still rests over cell 0 at this moment, so its move to cell 4 shows that the
    // drop is decided by the touch point and not by where the element is.
    l.touchUp(l.cellPoint(4));
    EXPECT_EQ(l.powers(), board({{4, 1}}));
}

TEST(DragDropHeight, WithDefaultPositionTheDraggedElementKeepsTheFixedHeight) {
    TempDir dir;
    BoardLevel l(dir.path());
    l.buy({1});
    auto e = l.at(0);
    e->getComponent<DragDrop>()->defaultPosition = true;
    l.touchDown(l.cellPoint(0));
    for (glm::vec2 p : {l.cellPoint(3), l.cellPoint(11), l.cellPoint(2)}) {
        l.touchMove(p);
        // Only y is pinned. It must hold after each move, whichever cell the finger is over.
        EXPECT_FLOAT_EQ(e->transform().position().y, DragDrop::kDefaultHeight);
    }
    l.touchUp(emptySpace());
}

TEST(MergeControllerGunDrop, TheSoldierLevelsControllerDropsTheSameWay) {
    TempDir dir;
    BoardLevel l(dir.path());
    auto* plain = l.world.findObjectOfType<MergeController>();
    auto& gun = plain->gameObject().addComponent<MergeControllerGun>();
    // The new controller takes over the plain one's layer, raycaster and event system, which must
    // be read before that one is destroyed.
    gun.cellElementLayer = plain->cellElementLayer;
    gun.m_Raycaster = plain->m_Raycaster;
    gun.m_EventSystem = plain->m_EventSystem;
    l.world.destroy(*plain);
    l.frames(1);
    // The lookup by base type finds the derived controller, and the plain one no longer answers
    // for the touches that follow.
    ASSERT_EQ(l.world.findObjectOfType<MergeController>(), &gun);
    l.buy({2, 2, 1});
    // Power 1 moves from cell 2 to the free cell 9, then the two 2s merge into a 3 in cell 1, so
    // both a move and a merge go through this controller.
    l.drag(l.cellPoint(2), l.cellPoint(9));
    l.drag(l.cellPoint(0), l.cellPoint(1));
    l.frames(4);
    EXPECT_EQ(l.powers(), board({{1, 3}, {9, 1}}));
}
