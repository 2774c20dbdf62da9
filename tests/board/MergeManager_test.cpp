// Merges, frame by frame: the new element, the effect at the target cell, the save, refusals,
// and the target cell held while the merge runs.
#include <gtest/gtest.h>

#include "engine/transform.h"
#include "test_support/board_world.h"

namespace {

struct MergeBoard {
    explicit MergeBoard(const std::filesystem::path& dir, std::vector<int> bought,
                        BoardOptions o = {})
        : b(dir, o), merged(b.world, MergeManager::mergeEvent) {
        b.start();
        for (int i = 0; i < static_cast<int>(b.grid->Cells().size()); ++i)
            b.cell(i)->transform().setPosition({static_cast<float>(i), 0, 0});
        for (int p : bought) b.grid->AddCell(p);
        b.frames(20);
    }
    engine::Handle<CellElementController> at(int index) { return b.cell(index)->cellElement; }
    // Effect copies in the scene, by position.
    std::vector<glm::vec3> effects() const {
        std::vector<glm::vec3> out;
        for (const auto& o : b.world.objects())
            if (o->name().rfind("Effect", 0) == 0) out.push_back(o->transform().position());
        return out;
    }
    BoardWorld b;
    RaiseCounter merged;
};

using Saved = std::vector<std::pair<int, int>>;
using S = std::vector<std::string>;

}  // namespace

TEST(MergeFrames, TwoEqualElementsBecomeOneOfTheNextPowerInTheTargetCell) {
    TempDir dir;
    MergeBoard m(dir.path(), {2, 2});
    auto dropped = m.at(0);
    auto target = m.at(1);
    dropped->transform().setPosition({4, 4, 0});
    dropped->MoveElement(m.b.cell(1));  // frame 0

    m.b.frames(1);  // frame 1: both go at its end, the new one waits inactive
    EXPECT_FALSE(dropped);
    EXPECT_FALSE(target);
    EXPECT_EQ(elementStates(m.b.world), (S{"3(off)"}));
    EXPECT_EQ(m.b.powers(), (std::vector<int>{-1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(m.effects().empty());

    m.b.frames(1);  // frame 2: the effect, at the target cell
    EXPECT_EQ(m.effects(), (std::vector<glm::vec3>{{1, 0, 0}}));
    EXPECT_EQ(elementStates(m.b.world), (S{"3(off)"}));

    m.b.frames(1);  // frame 3: the new element is active
    EXPECT_EQ(elementStates(m.b.world), (S{"3"}));
    EXPECT_EQ(m.merged.count, 0);
    EXPECT_EQ(m.b.saved(), (Saved{{own(0), 2}, {own(1), 2}}));

    m.b.frames(1);  // frame 4: it has its cell, the merge is announced and the board saved
    EXPECT_EQ(m.b.powers(), (std::vector<int>{-1, 3, -1, -1, -1, -1}));
    EXPECT_EQ(m.merged.count, 1);
    EXPECT_EQ(m.b.saved(), (Saved{{own(1), 3}}));
    m.b.frames(30);
    EXPECT_EQ(m.merged.count, 1);
    EXPECT_EQ(m.at(1)->transform().position(), glm::vec3(1, 0, 0));
}

TEST(MergeFrames, TheHighestPowerDoesNotMergeAndTheDroppedOneGoesBackInFrameTwo) {
    TempDir dir;
    MergeBoard m(dir.path(), {5, 5}, {.maxPower = 5});
    auto dropped = m.at(0);
    const auto lines = m.b.world.log().lines().size();
    dropped->transform().setPosition({4, 4, 0});
    dropped->MoveElement(m.b.cell(1));
    m.b.frames(1);
    EXPECT_EQ(dropped->transform().position(), glm::vec3(4, 4, 0));
    m.b.frames(1);
    EXPECT_EQ(dropped->transform().position(), glm::vec3(0, 0, 0));
    m.b.frames(5);
    EXPECT_EQ(m.b.powers(), (std::vector<int>{5, 5, -1, -1, -1, -1}));
    EXPECT_EQ(m.merged.count, 0);
    EXPECT_TRUE(m.effects().empty());
    EXPECT_EQ(m.b.world.log().lines().size(), lines);  // nothing saved
}

TEST(MergeFrames, ARowWithoutAnEffectStillMerges) {
    TempDir dir;
    MergeBoard m(dir.path(), {1, 1}, {.withEffects = false});
    m.at(1)->MoveElement(m.b.cell(0));
    m.b.frames(4);
    EXPECT_EQ(m.b.powers()[0], 2);
    EXPECT_EQ(m.merged.count, 1);
}

TEST(MergeFrames, TwoMergesAtOnceRunOnTheirOwn) {
    TempDir dir;
    MergeBoard m(dir.path(), {1, 1, 3, 3});
    m.at(0)->MoveElement(m.b.cell(1));
    m.b.frames(1);
    m.at(3)->MoveElement(m.b.cell(2));  // one frame behind the first
    m.b.frames(3);
    EXPECT_EQ(m.merged.count, 1);
    EXPECT_EQ(m.b.saved(),
              (Saved{{own(1), 2}, {own(2), 4}}));  // the second's result is held for it
    m.b.frames(1);
    EXPECT_EQ(m.merged.count, 2);
    EXPECT_EQ(m.b.powers(), (std::vector<int>{-1, 2, 4, -1, -1, -1}));
    EXPECT_EQ(m.b.saved(), (Saved{{own(1), 2}, {own(2), 4}}));
    EXPECT_EQ(m.b.elementCount(), 2);
}

TEST(MergeFrames, OntoAJoiningCellTheCellGetsTheNewElement) {
    TempDir dir;
    MergeBoard m(dir.path(), {2, 2}, {.joiningCells = 1});
    m.at(1)->MoveElement(m.b.cell(0));  // the first onto the soldier-like cell
    auto& joining = *m.b.joining[0];
    ASSERT_EQ(joining.sets, 1);
    m.at(2)->MoveElement(m.b.cell(0));  // merge onto it
    m.b.frames(4);
    EXPECT_EQ(joining.sets, 2);
    EXPECT_EQ(m.b.powers(), (std::vector<int>{3, -1, -1, -1, -1, -1, -1}));

    // Merging the element away from the joining cell empties it through its own operation.
    m.b.grid->AddCell(3);
    m.at(0)->MoveElement(m.b.cell(1));
    m.b.frames(4);
    EXPECT_EQ(joining.resets, 1);
    EXPECT_EQ(m.b.powers(), (std::vector<int>{-1, 4, -1, -1, -1, -1, -1}));
}

TEST(MergeHeld, APurchaseDuringAMergeDoesNotTakeTheTargetCell) {
    TempDir dir;
    MergeBoard m(dir.path(), {2, 2});
    m.at(1)->MoveElement(m.b.cell(0));  // target: cell 0, the first cell a purchase would take
    m.b.frames(2);                      // frame 2: the target reads empty, its element is coming
    EXPECT_TRUE(m.b.cell(0)->IsEmpty());
    m.b.grid->AddCell(1);
    EXPECT_EQ(m.b.powers(), (std::vector<int>{-1, 1, -1, -1, -1, -1}));
    EXPECT_EQ(m.b.saved(), (Saved{{own(0), 3}, {own(1), 1}}));  // the merge's result is not lost
    m.b.frames(2);
    EXPECT_EQ(m.b.powers(), (std::vector<int>{3, 1, -1, -1, -1, -1}));
    EXPECT_EQ(m.b.elementCount(), 2);
}

TEST(MergeHeld, ADropOnTheTargetDuringAMergeGoesBack) {
    TempDir dir;
    MergeBoard m(dir.path(), {2, 2, 1});
    m.at(0)->MoveElement(m.b.cell(1));
    m.b.frames(2);
    auto other = m.at(2);
    other->transform().setPosition({9, 9, 0});
    other->MoveElement(m.b.cell(1));
    EXPECT_EQ(other->transform().position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(other->_gridCell.get(), m.b.cell(2).get());
    m.b.frames(2);
    EXPECT_EQ(m.b.powers(), (std::vector<int>{-1, 3, 1, -1, -1, -1}));
    // The dropped element's old cell is free at once.
    other->MoveElement(m.b.cell(0));
    EXPECT_EQ(m.b.powers(), (std::vector<int>{1, 3, -1, -1, -1, -1}));
}

TEST(MergeHeld, AMergeWhosePartnerWasMergedAwayIsRefused) {
    TempDir dir;
    MergeBoard m(dir.path(), {2, 2, 2});
    m.at(0)->MoveElement(m.b.cell(1));  // A onto B
    auto third = m.at(2);
    third->transform().setPosition({9, 9, 0});
    third->MoveElement(m.b.cell(0));  // C onto A, which the first merge takes away
    m.b.frames(6);
    EXPECT_EQ(m.merged.count, 1);
    EXPECT_EQ(m.b.powers(), (std::vector<int>{-1, 3, 2, -1, -1, -1}));
    EXPECT_EQ(third->transform().position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(m.b.elementCount(), 2);
}
