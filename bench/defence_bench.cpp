// Cost of one whole headless frame of a crowded defence: 1,000 walkers walking the lane, three
// armed soldiers firing volleys at them, and 500 projectiles in flight.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <time.h>

#include "core/Tags.h"
#include "defence/Enemy.h"
#include "defence/EnemySpawner.h"
#include "defence/Projectile.h"
#include "defence/Soldier.h"
#include "defence/Weapon.h"
#include "engine/anim/animator.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/world.h"
#include "input/WeaponSpeedUp.h"
#include "presentation/PunchScale.h"

namespace {

constexpr int kWalkers = 1000;
constexpr int kShotsInFlight = 500;
// Used twice: as the layer of each walker and as the `layer` a shot is given, so the two must stay
// the same number for the shots to be matched with the crowd.
constexpr int kEnemyLayer = 11;
constexpr float kDt = 1.0f / 60.0f;

// This thread's processor time: the shared machine is often busy, and wall time would count the
// moments the frame was not running at all.
double threadSeconds() {
    timespec ts{};
    // The clock covers the calling thread alone: work a frame handed to another thread would not
    // be counted. Only differences between two readings mean anything.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The constructor brings the world to its steady state in a fixed order: templates, scene, crowd,
// guns, then the drifting shots. The timed loop then has nothing left to build and only calls
// `frame`.
struct Battle {
    engine::World world{quiet()};

    Battle() {
        world.registerTemplate("Walker", [](engine::World& w, engine::GameObject& root) {
            root.setLayer(kEnemyLayer);
            auto& enemy = root.addComponent<Enemy>();
            enemy.health = 1000000;  // nobody dies: the crowd stays as large
            root.addComponent<PunchScale>();
            auto& collider = root.addComponent<engine::CapsuleCollider>();
            collider.setRadius(0.3f);
            collider.setHeight(1.6f);
            auto& body = root.addComponent<engine::Rigidbody>();
            body.setKinematic(true);
            body.useGravity = false;
            auto& model = w.createObject("Model", &root.transform());
            model.addComponent<engine::Animator>().controller = "zombie";
            model.addComponent<engine::SkinnedMeshRenderer>();
        });
        // Must be registered by the time a Gun is built, as that template looks this one up by
        // name and dereferences the result unchecked.
        world.registerTemplate("Shot", [](engine::World&, engine::GameObject& root) {
            root.addComponent<engine::Rigidbody>().useGravity = false;
            auto& collider = root.addComponent<engine::SphereCollider>();
            collider.setTrigger(true);
            collider.setRadius(0.15f);
            auto& shot = root.addComponent<Projectile>();
            shot.layer = kEnemyLayer;
            shot.damage = 1;
            shot.speed = 0.3f;
        });
        world.registerTemplate("Gun", [](engine::World& w, engine::GameObject& root) {
            auto& gun = root.addComponent<Weapon>();
            // Points at the Projectile on the template itself, not at a shot in the world.
            gun.projectile = w.findTemplate("Shot")->getComponent<Projectile>();
            gun.range = 40;
            gun.cooldown = 0.3f;
            gun.power = 4;
            auto& model = w.createObject("Model", &root.transform());
            gun.model = &model;
            gun.shootPosition = &w.createObject("Muzzle", &model.transform()).transform();
            // With the muzzle above, each gun has three shoot positions, the outer two turned 12
            // degrees to either side.
            for (float yaw : {-12.0f, 12.0f}) {
                auto& extra = w.createObject("Extra", &model.transform());
                extra.transform().setLocalEulerAngles({0, yaw, 0});
                gun.extraShootPositions.emplace_back(&extra.transform());
            }
        });
        world.registerScene("Battle", [](engine::World& w) {
            auto& line = w.createObject("Line");
            line.transform().setPosition({0, 0, 5});
            auto& player = w.createObject("Player");
            player.transform().setPosition({0, 0, 2});
            auto& points = w.createObject("RandomPoints");
            // A grid of 8 columns by 5 rows: the remainder picks x from -4.5 to 4.5, the integer
            // division picks z from 20 to 60. Point 39 has column 7 and row 4, so it stands at x
            // 4.5, z 60.
            for (int i = 0; i < 40; ++i)
                w.createObject("Point", &points.transform())
                    .transform()
                    .setPosition(
                        {-4.5f + 9.0f * float(i % 8) / 7.0f, 0, 20.0f + 10.0f * float(i / 8)});
            auto& spawnerObject = w.createObject("Spawner");
            spawnerObject.setTag(Tags::EnemySpawner);
            // Kept inactive until its fields are filled in, so that nothing run on activation sees
            // a half-configured spawner.
            spawnerObject.setActive(false);
            auto& spawner = spawnerObject.addComponent<EnemySpawner>();
            spawner.random = true;
            spawner.standard = false;
            spawner.line = &line.transform();
            spawner.player = &player.transform();
            spawner.enemyMoveTime = 600;  // a slow walk: the lane stays full while we measure
            spawner.enemy = w.findTemplate("Walker");
            spawner.randomSpawnPointsParent = &points;
            spawner.cooldown = 0;
            spawner.waveCount = 1;
            spawnerObject.setActive(true);

            auto& boost = w.createObject("Boost");
            boost.setTag(Tags::WeaponSpeedUp);
            boost.addComponent<WeaponSpeedUp>().maxTap = 10;

            // The soldiers stand at x -1.8, 0 and 1.8, between the player at z 2 and the line at z
            // 5.
            for (int i = 0; i < 3; ++i) {
                auto& o = w.createObject("Soldier");
                o.transform().setPosition({-1.8f + 1.8f * float(i), 0, 2.8f});
                auto& soldier = o.addComponent<Soldier>();
                auto& model = w.createObject("Model", &o.transform());
                model.addComponent<engine::Animator>().controller = "soldier";
                // The constructor later hangs a gun on this transform, so it has to be set for
                // every soldier.
                soldier.hand = &w.createObject("Hand", &model.transform());
                soldier.hand->transform().setLocalPosition({0.2f, 0.8f, 0.3f});
            }
        });
        world.loadSceneNow("Battle");
        world.frame(kDt);
        EnemySpawner& spawner = *world.findObjectOfType<EnemySpawner>();
        // Frames run until the spawner's list holds kWalkers. There is no frame limit, so the
        // spawner has to be able to reach that number. The soldiers get their guns only
        // afterwards, so none of those shots fly while the crowd gathers.
        spawner.StartWave(true);
        while (static_cast<int>(spawner.Enemies().size()) < kWalkers) world.frame(kDt);
        spawner.StartWave(false);
        for (Soldier* s : world.findObjectsOfType<Soldier>())
            world.instantiate(*world.findTemplate("Gun"), &s->hand->transform());
        world.frame(kDt);
        // Shots flying away over the empty side of the field, long-lived: always in flight.
        for (int i = 0; i < kShotsInFlight; ++i) {
            // Rows of 50 from x -5 to 5, ten rows deep: shot 499 lands at x 5, z -11. The half
            // turn about y faces them away from the walkers.
            auto& shot =
                world.instantiate(*world.findTemplate("Shot"),
                                  {-5.0f + 10.0f * float(i % 50) / 49.0f, 1, -2.0f - float(i / 50)},
                                  engine::quatFromEuler({0, 180, 0}));
            auto* p = shot.getComponent<Projectile>();
            // Set on this instance before its first frame; the template keeps its speed of 0.3 for
            // the shots the guns fire.
            p->speed = 0.0005f;
            p->lifetime = 1e6f;
        }
        // Takes the new shots through their first frame here, so that its cost stays out of the
        // measurement.
        world.frame(kDt);
    }
};

// The library may call this more than once while it settles on an iteration count, and each call
// builds a new Battle outside the timed span.
void BM_DefenceFrame(benchmark::State& state) {
    Battle battle;
    for (auto _ : state) {
        const double begin = threadSeconds();
        battle.world.frame(kDt);
        state.SetIterationTime(threadSeconds() - begin);
    }
    // Counted once after the loop. Templates are skipped because the Shot template carries a
    // Projectile too. Shots from the soldiers' volleys that are still alive count as well, so the
    // figure can exceed kShotsInFlight.
    int shots = 0;
    for (const auto& o : battle.world.objects())
        if (!o->isTemplate() && o->getComponent<Projectile>()) ++shots;
    // Shows whether the crowd was still at full size when the timing ended; a lower figure would
    // mean cheaper frames were measured.
    state.counters["walkers"] =
        static_cast<double>(battle.world.findObjectOfType<EnemySpawner>()->Enemies().size());
    state.counters["shots"] = shots;
}
// Manual time makes the library report the seconds passed to SetIterationTime instead of its own
// clock, and the three-second minimum is reckoned in them too.
BENCHMARK(BM_DefenceFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
