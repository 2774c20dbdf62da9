// A soldier behind the walls: holds the weapon of the token on his cell, shows his vest while
// armed and cheers when the level is won.
#pragma once

#include "board/FallTable.h"
#include "engine/anim/animator.h"
#include "engine/game_object.h"
#include "engine/render/particle_system.h"

class CellElementController;

class Soldier : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<Soldier>& t);

    engine::Handle<FallTable> weapons;
    engine::Handle<engine::GameObject> hand;  // the weapon is created under it
    int power = 0;                            // 0 while unarmed
    engine::Handle<engine::ParticleSystem> weaponUpParticles;
    engine::Handle<engine::GameObject> vest;
    engine::Handle<engine::Animator> animator;  // the model; found at start

    // Arms the soldier with the weapon of the token's power; the same token again changes nothing.
    void AttachGun(engine::Handle<CellElementController> cellController);
    void UnattachGun();
    // Whether the weapon table has a weapon for this power.
    bool HasWeaponFor(int tokenPower) const;

    void Start() override;

    // The weapon object in his hand, or none.
    engine::Handle<engine::GameObject> HeldWeapon() const { return _weapon; }

  private:
    void LevelSuccess();
    void SetTrigger(const std::string& name);

    engine::Handle<CellElementController> _cellElementController;
    engine::Handle<engine::GameObject> _weapon;
};
