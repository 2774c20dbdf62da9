// The soldier cell's joining, arming, disarming and freeze.
#include "defence/SoldierCell.h"

#include "board/CellElementController.h"
#include "board/MergeGrid.h"
#include "core/Tags.h"
#include "core/WallChannels.h"
#include "defence/Soldier.h"
#include "engine/world.h"

HOLDFAST_REGISTER_COMPONENT(SoldierCell);

void SoldierCell::Reflect(engine::TypeBuilder<SoldierCell>& t) {
    t.base<GridCell>();
    t.field("soldier", &SoldierCell::soldier).readOnly("_freeze", &SoldierCell::_freeze);
}

void SoldierCell::Awake() {
    soldier = gameObject().getComponentInParent<Soldier>();
    if (engine::GameObject* board = world().findWithTag(Tags::MergeGrid))
        if (auto* grid = board->getComponent<MergeGrid>()) grid->AddCell(this);
    WallChannels::levelFailEvent.add(this, &SoldierCell::Freeze);
}

void SoldierCell::Freeze() {
    _freeze = true;
}

void SoldierCell::SetCellElement(engine::Handle<CellElementController> newCell) {
    if (_freeze) return;
    cellElement = newCell;
    if (soldier) soldier->AttachGun(newCell);
    attachGunEvent.raise();
}

void SoldierCell::ResetCellElement() {
    if (_freeze) return;
    cellElement = nullptr;
    if (soldier) soldier->UnattachGun();
}

bool SoldierCell::IsEmpty() {
    return false;
}

bool SoldierCell::Accepts(const CellElementController& element) {
    // A frozen cell would not take the token, which would then stand on a cell that does not
    // hold it.
    if (_freeze) return false;
    return !soldier || soldier->HasWeaponFor(element.power);
}
