// Targeting, the cooldown and its boost, and the three ways of firing.
#include "defence/Weapon.h"

#include <string>

#include <glm/geometric.hpp>

#include "core/Tags.h"
#include "core/WallChannels.h"
#include "defence/Enemy.h"
#include "defence/EnemySpawner.h"
#include "defence/Projectile.h"
#include "defence/Soldier.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"
#include "input/WeaponSpeedUp.h"

// Runs a held weapon from target choice to shot. Start finds the soldier and the spawner and takes
// a first target; from then on Update calls Shoot each frame until a freeze. Shoot turns soldier
// and model to the target, checks cooldown and range, and hands the attack to the Fire routine,
// which can outlast the frame. The target is shared between them and may change while Fire waits,
// because the target's death event calls ChangeEnemy.
HOLDFAST_REGISTER_COMPONENT(Weapon);

void Weapon::Reflect(engine::TypeBuilder<Weapon>& t) {
    t.field("automatic", &Weapon::automatic)
        .field("projectile", &Weapon::projectile)
        .field("muzzleEffect", &Weapon::muzzleEffect)
        .field("shotSound", &Weapon::shotSound)
        .field("range", &Weapon::range)
        .field("power", &Weapon::power)
        .field("cooldown", &Weapon::cooldown)
        .field("rotate", &Weapon::rotate)
        .field("shootPosition", &Weapon::shootPosition)
        .field("extraShootPositions", &Weapon::extraShootPositions)
        .field("model", &Weapon::model)
        .readOnly("_lastShoot", &Weapon::_lastShoot)
        .readOnly("_soldier", &Weapon::_soldier)
        .readOnly("_enemySpawner", &Weapon::_enemySpawner)
        .readOnly("_enemy", &Weapon::_enemy)
        .readOnly("_freeze", &Weapon::_freeze)
        .readOnly("_cooldown", &Weapon::_cooldown);
    t.op("Freeze", &Weapon::Freeze);
}

float Weapon::Now() const {
    return static_cast<float>(world().time().time);
}

void Weapon::Start() {
    _cooldown = cooldown;
    // Counts as a shot just fired, so a new weapon waits out one cooldown first.
    _lastShoot = Now();
    _soldier = gameObject().getComponentInParent<Soldier>();
    if (engine::GameObject* spawner = world().findWithTag(Tags::EnemySpawner))
        _enemySpawner = spawner->getComponent<EnemySpawner>();
    SetSoldierTrigger();
    attachEvent.raise();
    TakeClosestEnemy();
    WallChannels::levelFailEvent.add(this, &Weapon::Freeze);
    // Catches up with taps made before this weapon existed, as the events below report only later
    // ones. With cooldown 1, maxTap 5 and 3 taps, each tap takes off 0.1 and _cooldown starts at
    // 0.7.
    if (engine::GameObject* boostObject = world().findWithTag(Tags::WeaponSpeedUp))
        if (auto* boost = boostObject->getComponent<WeaponSpeedUp>(); boost && boost->maxTap > 0)
            _cooldown -= (cooldown / (2.0f * static_cast<float>(boost->maxTap))) *
                         static_cast<float>(boost->TapCount());
    WeaponSpeedUp::speedUpEvent.add(this, &Weapon::DecreaseCooldown);
    WeaponSpeedUp::speedDownEvent.add(this, &Weapon::IncreaseCooldown);
}

void Weapon::Update() {
    if (!_freeze) Shoot();
}

void Weapon::DecreaseCooldown(float decrease) {
    // The argument is a divisor: 10 takes off a tenth of the base cooldown, 20 a twentieth.
    // Nothing more comes off once half the base is reached.
    if (_cooldown <= 0.5f * cooldown || decrease == 0) return;
    _cooldown -= cooldown / decrease;
}

void Weapon::IncreaseCooldown(float decrease) {
    // A zero divisor restores the full cooldown here, whereas DecreaseCooldown ignores it.
    if (_cooldown >= cooldown || decrease == 0) {
        _cooldown = cooldown;
        return;
    }
    _cooldown += cooldown / decrease;
}

void Weapon::Freeze() {
    _freeze = true;
}

bool Weapon::TakeClosestEnemy() {
    // On failure _enemy is left untouched, which ChangeEnemy relies on.
    if (!_enemySpawner) return false;
    engine::Handle<Enemy> closest = _enemySpawner->GetClosestEnemy(transform().position());
    if (!closest) return false;
    _enemy = closest;
    _enemy->enemyDestroyEvent.add(this, &Weapon::ChangeEnemy);
    return true;
}

void Weapon::ChangeEnemy(engine::Handle<Enemy>) {
    // The dying target is kept when no other walker is alive: a burst under way still aims at it.
    if (_enemy) _enemy->enemyDestroyEvent.remove(this, &Weapon::ChangeEnemy);
    TakeClosestEnemy();
}

void Weapon::Shoot() {
    // A target kept after its death is still set, so the _death check is what sends the weapon
    // looking again. Aiming starts on the next frame.
    if (!_enemy || _enemy->_death) {
        TakeClosestEnemy();
        return;
    }
    const glm::vec3 target = _enemy->transform().position();
    if (_soldier && _soldier->animator)
        engine::tween::lookAt(_soldier->animator->transform(), target, 0.25f);
    if (rotate && model) model->transform().lookAt(target);
    if (Now() < _lastShoot + _cooldown) return;
    // Tested before _lastShoot is written, so a target out of range costs no cooldown and is shot
    // at as soon as it comes near enough.
    if (glm::distance(transform().position(), target) > range) return;
    _lastShoot = Now();
    startRoutine(Fire());
}

void Weapon::SetSoldierTrigger() {
    // The animator's triggers are named by number: power 3 sets "3".
    if (_soldier && _soldier->animator) _soldier->animator->setTrigger(std::to_string(power));
}

void Weapon::PlayMuzzle() {
    if (muzzleEffect) muzzleEffect->play();
    if (shotSound) shotSound->play();
}

engine::Handle<engine::GameObject> Weapon::CreateProjectile(const engine::Transform& at) {
    // Needs projectile to be set; Fire checks it before calling.
    return &world().instantiate(projectile->gameObject(), at.position(), at.rotation());
}

void Weapon::Aim(engine::GameObject& shot) {
    // Level with the weapon, so that shots fly flat over the lane instead of into the ground.
    if (!_enemy) return;
    const glm::vec3 target = _enemy->transform().position();
    shot.transform().lookAt({target.x, transform().position().y, target.z});
}

engine::Routine Weapon::Fire() {
    SetSoldierTrigger();
    PlayMuzzle();
    if (!projectile) {
        // The blow lands halfway through the animator's current state, or without added delay when
        // there is no animator.
        const float strikeDelay =
            _soldier && _soldier->animator ? _soldier->animator->currentStateLength(0) / 2 : 0;
        co_await engine::seconds(strikeDelay);
        // The target may have gone meanwhile; a strike at nothing does nothing.
        if (_enemy) _enemy->TakeDamage(power);
        co_return;
    }
    const engine::Transform& first = shootPosition ? *shootPosition : transform();
    engine::Handle<engine::GameObject> shot = CreateProjectile(first);
    Aim(*shot);
    if (!automatic) {
        for (const auto& extra : extraShootPositions) {
            if (!extra) continue;
            engine::Handle<engine::GameObject> side = CreateProjectile(*extra);
            // Side shots are not aimed: they keep their muzzle's yaw and lose pitch and roll, so
            // the volley spreads flat.
            side->transform().setEulerAngles({0, side->transform().eulerAngles().y, 0});
        }
        co_return;
    }
    // A copy of the list: the shots follow the muzzles as they were when the burst began.
    const std::vector<engine::Handle<engine::Transform>> muzzles = extraShootPositions;
    // With three extra muzzles the shots leave at about 0, 0.25, 0.5 and 0.75 s, each aimed at the
    // target of that moment.
    for (const auto& extra : muzzles) {
        co_await engine::seconds(0.25f);
        SetSoldierTrigger();
        PlayMuzzle();
        // Checked again after each wait, since either may have gone; an empty muzzle still takes
        // its turn, with flash and sound.
        if (!extra || !projectile) continue;
        engine::Handle<engine::GameObject> next = CreateProjectile(*extra);
        Aim(*next);
    }
}
