// Soldiers and their cells: arming through the weapon table, re-arming on the own cell, merging
// on a soldier, disarming, a token with no weapon, the freeze after a loss, the board never
// filling a soldier cell, and the cheer on a win.
#include <gtest/gtest.h>

#include "core/EnemySpawnerChannels.h"
#include "core/WallChannels.h"
#include "defence/soldier_fixture.h"
#include "test_support/board_world.h"

namespace {
using S = std::vector<std::string>;
}

TEST(Soldier, ATokenOnTheCellArmsTheSoldierWithTheWeaponOfItsPower) {
    SoldierWorld w;
    // The counter has to exist before the drop, or the raise it checks for would be missed.
    RaiseCounter attached(w.world, SoldierCell::attachGunEvent);
    auto token = w.buy(2);
    w.drop(token, w.soldierCells[0]);
    EXPECT_EQ(w.weaponsOf(0), S{"Gun2"});
    EXPECT_EQ(w.soldiers[0]->power, 2);
    EXPECT_TRUE(w.vestShown(0));
    EXPECT_EQ(w.soldiers[0]->weaponUpParticles->playCount(), 1);
    EXPECT_EQ(attached.count, 1);
    // Both ends of the move are checked: the soldier's cell now holds the token, and the board
    // cell has let go of it.
    EXPECT_TRUE(w.soldierCells[0]->cellElement == token);
    EXPECT_TRUE(w.boardCell(0)->IsEmpty());
}

TEST(Soldier, DroppingTheTokenBackOnItsOwnCellReplacesTheWeapon) {
    SoldierWorld w;
    auto token = w.buy(2);
    w.drop(token, w.soldierCells[0]);
    // Taken before the second drop, because the new weapon is also a Gun2 and the name alone could
    // not tell a replacement from a weapon left in place.
    engine::Handle<engine::GameObject> first = w.soldiers[0]->HeldWeapon();
    w.drop(token, w.soldierCells[0]);
    EXPECT_FALSE(first) << "the old weapon is gone";
    EXPECT_EQ(w.weaponsOf(0), S{"Gun2"});
    EXPECT_TRUE(w.soldiers[0]->HeldWeapon());
    // A re-arm leaves the same single idle trigger that a plain disarm leaves when the token moves
    // to the board.
    EXPECT_EQ(w.triggersOf(0), S{"idle"});
}

TEST(Soldier, MergingOnASoldierLeavesOnlyTheStrongerWeapon) {
    SoldierWorld w;
    auto held = w.buy(2);
    w.drop(held, w.soldierCells[0]);
    auto other = w.buy(2);
    w.drop(other, w.soldierCells[0]);
    // The merge gets ten frames to finish before the result is read. Two tokens of power 2 become
    // one of power 3, and the soldier, his weapon and the cell's token must all agree on it.
    w.frames(10);
    EXPECT_EQ(w.weaponsOf(0), S{"Gun3"});
    EXPECT_EQ(w.soldiers[0]->power, 3);
    ASSERT_TRUE(w.soldierCells[0]->cellElement);
    EXPECT_EQ(w.soldierCells[0]->cellElement->power, 3);
    EXPECT_TRUE(w.vestShown(0));
}

TEST(Soldier, MovingTheTokenToTheBoardDisarms) {
    SoldierWorld w;
    auto token = w.buy(1);
    w.drop(token, w.soldierCells[0]);
    // Leaving the soldier's cell has to undo everything arming set up: the weapon, the power, the
    // vest and the cell's link to the token.
    w.drop(token, w.boardCell(2));
    EXPECT_EQ(w.weaponsOf(0), S{});
    EXPECT_EQ(w.soldiers[0]->power, 0);
    EXPECT_FALSE(w.vestShown(0));
    EXPECT_EQ(w.triggersOf(0), S{"idle"});
    EXPECT_FALSE(w.soldierCells[0]->cellElement);
    EXPECT_TRUE(w.boardCell(2)->cellElement == token);
}

TEST(Soldier, ATokenWithNoWeaponGoesBackAndArmsNothing) {
    SoldierWorld w;
    RaiseCounter attached(w.world, SoldierCell::attachGunEvent);
    auto armed = w.buy(1);
    w.drop(armed, w.soldierCells[0]);
    auto unknown = w.buy(4);  // the weapon table stops at 3
    // The cell and position are noted before any drop, since they are what each refusal has to
    // restore.
    const engine::Handle<GridCell> homeCell = unknown->_gridCell;
    const glm::vec3 home = unknown->transform().position();
    // Onto an unarmed soldier and onto an armed one (whose token has another power).
    w.setCoins(100);
    // Buys the second soldier, who has no weapon yet, and gives him two frames before a token is
    // dropped on him.
    w.shop->BuySoldier();
    w.frames(2);
    // Soldier 0 holds a token of power 1, so the power 4 token cannot merge there either and both
    // drops must end in a return.
    for (int soldier : {1, 0}) {
        SCOPED_TRACE(soldier);
        w.drop(unknown, w.soldierCells[soldier]);
        EXPECT_TRUE(unknown->_gridCell == homeCell) << "the token keeps its cell";
        EXPECT_TRUE(homeCell->cellElement == unknown);
        EXPECT_EQ(unknown->transform().position(), home);
    }
    EXPECT_EQ(w.weaponsOf(1), S{});
    EXPECT_EQ(w.weaponsOf(0), S{"Gun1"});
    EXPECT_EQ(w.soldiers[0]->power, 1);
    // The single raise belongs to the first token's arming; a refused drop must not announce a
    // weapon.
    EXPECT_EQ(attached.count, 1);
}

TEST(Soldier, AfterALossTheSoldierCellsIgnoreEveryChange) {
    SoldierWorld w;
    auto held = w.buy(2);
    w.drop(held, w.soldierCells[0]);
    // Bought before the loss, so it already has a board cell that it must still hold at the end.
    auto loose = w.buy(1);
    const engine::Handle<GridCell> looseCell = loose->_gridCell;
    WallChannels::levelFailEvent.raise();
    // Three routes are tried after the loss: clearing the cell, setting its token directly, and a
    // player's drop. If one got through, the soldier would lose Gun2 or the cell would no longer
    // hold the first token.
    w.soldierCells[0]->ResetCellElement();
    w.soldierCells[0]->SetCellElement(loose);
    w.drop(loose, w.soldierCells[0]);
    EXPECT_EQ(w.weaponsOf(0), S{"Gun2"});
    EXPECT_EQ(w.soldiers[0]->power, 2);
    EXPECT_TRUE(w.soldierCells[0]->cellElement == held);
    EXPECT_TRUE(loose->_gridCell == looseCell);
}

TEST(Soldier, TheBoardNeverPlacesANewTokenOnASoldierCell) {
    SoldierWorld w({.cellCount = 2});
    w.buy(1);
    w.buy(1);
    // Two tokens fill the two board cells. The empty soldier cells must not count as free space,
    // or the grid would still report room.
    EXPECT_FALSE(w.grid->IsAvailable());
    w.grid->AddCell(1);
    w.frames(20);
    for (const auto& cell : w.soldierCells) EXPECT_FALSE(cell->cellElement);
    EXPECT_EQ(w.weaponsOf(0), S{});
}

TEST(Soldier, OwnedSoldiersCheerOnTheWinIncludingOneBoughtDuringTheLevel) {
    SoldierWorld w({.coins = 100});
    w.shop->BuySoldier();
    // One frame lets the newly bought soldier start before the win is raised. The 100 coins pay
    // for just one purchase, so the third soldier stays unowned.
    w.frames(1);
    EnemySpawnerChannels::finishLevelEvent.raise();
    EXPECT_EQ(w.triggersOf(0), S{"win"});
    EXPECT_EQ(w.triggersOf(1), S{"win"});
    EXPECT_EQ(w.triggersOf(2), S{}) << "the third soldier is not owned";
}
