// A lane for the weapon and projectile tests, on the defence level: walkers that stand where the
// test puts them, a soldier with a hand and an animator, a tap boost, and templates of a gun and
// of a shot made from the case's values.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "defence/Projectile.h"
#include "defence/Soldier.h"
#include "defence/Weapon.h"
#include "defence/defence_fixture.h"
#include "engine/physics/sphere_collider.h"
#include "engine/tween/tweens.h"
#include "input/WeaponSpeedUp.h"

struct ShotSpec {
    int health = 1;
    int damage = 1;
    float speed = 0.5f;
    bool explosive = false;
    float aoe = 1;
    bool penetrate = false;
    float lifetime = 5;
};

struct GunSpec {
    bool projectile = true;
    bool automatic = false;
    int extras = 0;
    float range = 10;
    float cooldown = 2;
    int power = 3;
    ShotSpec shot = {};
};

class WeaponTest : public DefenceTest {
  protected:
    void SetUp() override {}

    // The level with `walkers` standing at the given points, and the soldier at `soldierAt`.
    void Make(const std::vector<glm::vec3>& walkers, glm::vec3 soldierAt = {0, 0, 0},
              int maxTap = 10) {
        defence.standardPoints = walkers;
        defence.health[0] = walkerHealth;
        PrepareDefence();
        const GunSpec g = gun;
        world->registerTemplate("Blast", [](engine::World&, engine::GameObject& root) {
            root.addComponent<engine::ParticleSystem>().playOnAwake = false;
        });
        world->registerTemplate("Shot", [g](engine::World& w, engine::GameObject& root) {
            auto& body = root.addComponent<engine::Rigidbody>();
            body.useGravity = false;
            auto& collider = root.addComponent<engine::SphereCollider>();
            collider.setTrigger(true);
            collider.setRadius(0.2f);
            auto& p = root.addComponent<Projectile>();
            p.layer = kEnemyLayer;
            p.onEnterEffect = w.findTemplate("Blast")->getComponent<engine::ParticleSystem>();
            p.health = g.shot.health;
            p.damage = g.shot.damage;
            p.speed = g.shot.speed;
            p.explosive = g.shot.explosive;
            p.aoe = g.shot.aoe;
            p.penetrate = g.shot.penetrate;
            p.lifetime = g.shot.lifetime;
        });
        world->registerTemplate("Gun", [g](engine::World& w, engine::GameObject& root) {
            auto& weapon = root.addComponent<Weapon>();
            weapon.automatic = g.automatic;
            if (g.projectile)
                weapon.projectile = w.findTemplate("Shot")->getComponent<Projectile>();
            weapon.range = g.range;
            weapon.cooldown = g.cooldown;
            weapon.power = g.power;
            auto& model = w.createObject("Model", &root.transform());
            weapon.model = &model;
            auto& flash = w.createObject("Flash", &model.transform());
            flash.addComponent<engine::ParticleSystem>().playOnAwake = false;
            weapon.muzzleEffect = flash.getComponent<engine::ParticleSystem>();
            weapon.shootPosition = &w.createObject("Muzzle", &model.transform()).transform();
            for (int i = 0; i < g.extras; ++i) {
                auto& extra = w.createObject("Extra", &model.transform());
                // Each extra muzzle points its own way: 20 degrees apart.
                extra.transform().setLocalPosition({0.2f * float(i + 1), 0, 0});
                extra.transform().setLocalEulerAngles({15, 20.0f * float(i + 1), 0});
                weapon.extraShootPositions.emplace_back(&extra.transform());
            }
        });
        world->registerScene(level1.name, [this, soldierAt, maxTap](engine::World& w) {
            BuildLevel(w, level1);
            BuildDefence(w, defence);
            auto& boostObject = w.createObject("Boost");
            boostObject.setTag("WeaponSpeedUp");
            boostObject.addComponent<WeaponSpeedUp>().maxTap = maxTap;
            auto& soldierObject = w.createObject("Soldier");
            soldierObject.transform().setPosition(soldierAt);
            soldierObject.addComponent<Soldier>();
            auto& model = w.createObject("SoldierModel", &soldierObject.transform());
            model.addComponent<engine::Animator>().controller = "soldier";
            soldierObject.getComponent<Soldier>()->hand =
                &w.createObject("Hand", &model.transform());
        });
        StartGame();
        if (!walkers.empty()) {
            SpawnWave();
            // They stand where they were spawned: the tests place them.
            for (const auto& e : Walkers()) e->GameOver();
        }
    }

    Soldier& TheSoldier() { return *world->findObjectOfType<Soldier>(); }
    engine::Animator& SoldierModel() { return *TheSoldier().animator; }
    // Arms the soldier with a copy of the gun; it starts in the next frame.
    Weapon& Arm() {
        auto& copy =
            world->instantiate(*world->findTemplate("Gun"), &TheSoldier().hand->transform());
        return *copy.getComponent<Weapon>();
    }
    // Firings (and burst shots) so far: the weapon's trigger, less the one it set as it started.
    int Fired(const std::string& trigger) {
        int n = 0;
        for (const auto& t : SoldierModel().triggerHistory()) n += t == trigger;
        return std::max(0, n - 1);
    }
    // Arms the soldier and runs until the first firing, one cooldown after the weapon started.
    Weapon& ArmAndFire() {
        Weapon& weapon = Arm();
        const std::string trigger = std::to_string(gun.power);
        for (int i = 0; i < 100000 && Fired(trigger) == 0; ++i) world->frame(kDt);
        EXPECT_EQ(Fired(trigger), 1);
        return weapon;
    }
    std::vector<Projectile*> Shots() {
        std::vector<Projectile*> out;
        for (const auto& o : world->objects())
            if (!o->isTemplate() && !o->destroyPending())
                if (auto* p = o->getComponent<Projectile>()) out.push_back(p);
        return out;
    }
    int HealthOf(const Enemy& e) { return Field(e, "_health").get<int>(); }
    Enemy& Walker(int i) { return *Walkers().at(static_cast<std::size_t>(i)); }
    void Place(int i, glm::vec3 at) { Walker(i).transform().setPosition(at); }

    GunSpec gun;
    int walkerHealth = 1000;
};
