// Arming and disarming, and the cheer.
#include "defence/Soldier.h"

#include "board/CellElementController.h"
#include "core/EnemySpawnerChannels.h"
#include "engine/world.h"

// A soldier is either armed, with a weapon, a remembered token and that token's power, or unarmed
// with all three cleared. AttachGun and UnattachGun change them together so that they agree. Start
// looks up the animator and subscribes the cheer to the end of the level.
HOLDFAST_REGISTER_COMPONENT(Soldier);

void Soldier::Reflect(engine::TypeBuilder<Soldier>& t) {
    t.field("weapons", &Soldier::weapons)
        .field("hand", &Soldier::hand)
        .field("power", &Soldier::power)
        .field("weaponUpParticles", &Soldier::weaponUpParticles)
        .field("vest", &Soldier::vest)
        .field("animator", &Soldier::animator)
        .readOnly("_cellElementController", &Soldier::_cellElementController)
        .readOnly("_weapon", &Soldier::_weapon);
    t.op("UnattachGun", &Soldier::UnattachGun);
}

void Soldier::Start() {
    animator = gameObject().getComponentInChildren<engine::Animator>();
    EnemySpawnerChannels::finishLevelEvent.add(this, &Soldier::LevelSuccess);
}

void Soldier::LevelSuccess() {
    SetTrigger("win");
}

void Soldier::SetTrigger(const std::string& name) {
    if (animator) animator->setTrigger(name);
}

// Makes the same row and ball test as AttachGun, so a power accepted here can also be armed.
bool Soldier::HasWeaponFor(int tokenPower) const {
    const FallTable* table = weapons.get();
    const FallTable::FallObjects* row = table ? table->RowFor(tokenPower) : nullptr;
    return row && row->ball;
}

void Soldier::AttachGun(engine::Handle<CellElementController> cellController) {
    // An empty handle leaves the present weapon alone; disarming is UnattachGun's work.
    if (!cellController || cellController == _cellElementController) return;
    const FallTable* table = weapons.get();
    const FallTable::FallObjects* row = table ? table->RowFor(cellController->power) : nullptr;
    if (!row || !row->ball) {
        // A token with no weapon: the soldier ends up plainly unarmed rather than keeping the
        // vest and power of a weapon he no longer holds.
        UnattachGun();
        return;
    }
    // The old weapon goes first, or a change of token would leave two in the hand.
    if (_weapon) world().destroy(*_weapon);
    if (weaponUpParticles) weaponUpParticles->play();
    if (vest) vest->setActive(true);
    _cellElementController = cellController;
    // Without a hand, the weapon hangs on the soldier's own transform.
    engine::Transform* parent = hand ? &hand->transform() : &transform();
    _weapon = &world().instantiate(*row->ball, parent);
    power = cellController->power;
}

void Soldier::UnattachGun() {
    if (_weapon) world().destroy(*_weapon);
    _weapon = nullptr;
    if (vest) vest->setActive(false);
    // Forgetting the token lets the same one arm him again later; AttachGun would otherwise see no
    // change and return.
    _cellElementController = nullptr;
    SetTrigger("idle");
    power = 0;
}
