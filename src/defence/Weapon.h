// The weapon in an armed soldier's hand: keeps a target (the closest living walker), turns the
// soldier and its own model to it every frame, and fires whenever its cooldown has run out and
// the target is in range: one melee strike, a volley, or a burst of aimed shots. The tap boost
// shortens its cooldown; a lost level stops it.
#pragma once

#include <vector>

#include "core/Channel.h"
#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/render/particle_system.h"

class Enemy;
class EnemySpawner;
class Projectile;
class Soldier;

class Weapon : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<Weapon>& t);

    // Raised when a weapon starts; nothing in the game listens.
    static inline Channel<> attachEvent;

    bool automatic = false;                 // with a projectile: burst (true) or volley
    engine::Handle<Projectile> projectile;  // none: a melee weapon
    engine::Handle<engine::ParticleSystem> muzzleEffect;  // may be none
    engine::Handle<engine::AudioSource> shotSound;        // may be none; plays with the muzzle
    float range = 10;
    int power = 1;  // melee damage, and the soldier's animator trigger for this weapon
    float cooldown = 1;
    bool rotate = true;
    engine::Handle<engine::Transform> shootPosition;
    std::vector<engine::Handle<engine::Transform>> extraShootPositions;
    engine::Handle<engine::GameObject> model;

    void ChangeEnemy(engine::Handle<Enemy> enemy);
    void DecreaseCooldown(float decrease);
    void IncreaseCooldown(float decrease);
    void Freeze();

    void Start() override;
    void Update() override;

    engine::Handle<Enemy> Target() const { return _enemy; }
    float CurrentCooldown() const { return _cooldown; }

  private:
    void Shoot();
    // A new target from the spawner, when there is one, heard from until it dies.
    bool TakeClosestEnemy();
    engine::Routine Fire();
    void SetSoldierTrigger();
    void PlayMuzzle();
    engine::Handle<engine::GameObject> CreateProjectile(const engine::Transform& at);
    void Aim(engine::GameObject& shot);
    float Now() const;

    float _lastShoot = 0;
    engine::Handle<Soldier> _soldier;
    engine::Handle<EnemySpawner> _enemySpawner;
    engine::Handle<Enemy> _enemy;
    bool _freeze = false;
    float _cooldown = 0;
};
