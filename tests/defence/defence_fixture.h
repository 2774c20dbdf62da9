// A defence lane built in code on top of the game-flow level: walker templates (plain, fast, big,
// vest), a wave spawner with its points, line and player point, the money feedback with its pool
// of texts on a world canvas, and optionally the wood and stone walls with the wall shop.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defence/Enemy.h"
#include "defence/EnemySpawner.h"
#include "defence/EnemySpawnerRandomizer.h"
#include "defence/Wall.h"
#include "defence/WallManager.h"
#include "economy/EconomyManager.h"
#include "engine/anim/animator.h"
#include "engine/driver/path_write_context.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "flow/flow_fixture.h"
#include "presentation/PunchScale.h"
#include "presentation/Tweener.h"
#include "rewards/FeedbackManager.h"
#include "rewards/MoneyFXObjectPool.h"

inline constexpr int kEnemyLayer = 11;

struct DefenceOptions {
    // Hit points of the plain, fast, big and vest walkers.
    int health[4] = {10, 5, 30, 20};
    int multiplier = 1;
    int texts = 4;
    std::vector<glm::vec3> standardPoints = {{-1, 0, 20}, {0, 0, 20}, {1, 0, 20}};
    std::vector<glm::vec3> randomPoints;
    bool standard = true, mix = false, random = false;
    int waveCount = 1;
    float cooldown = 5;
    float enemyMoveTime = 2;
    std::vector<int> enemyCounts;
    bool randomizer = false;
    float lineZ = 8;
    glm::vec3 player{0, 0, 2};
    // Walls across the lane: the wood at z 7, the stone behind it at z 6 (it only counts once
    // the wood has fallen); 0 hit points: no such wall.
    int woodHealth = 0;
    int stoneHealth = 0;
    int wallPrice = 250;
};

inline void BuildWalker(engine::World& w, engine::GameObject& root, int health, float size) {
    root.setLayer(kEnemyLayer);
    root.transform().setLocalScale(glm::vec3(size));
    auto& enemy = root.addComponent<Enemy>();
    enemy.health = health;
    auto& punch = root.addComponent<PunchScale>();
    punch.punchVector = {0.2f, 0.2f, 0.2f};
    punch.punchTime = 0.2f;
    punch.vibrato = 5;
    punch.elasticity = 1;
    auto& collider = root.addComponent<engine::CapsuleCollider>();
    collider.setRadius(0.3f);
    collider.setHeight(1.6f);
    auto& body = root.addComponent<engine::Rigidbody>();
    body.setKinematic(true);
    body.useGravity = false;
    engine::GameObject& model = w.createObject("Model", &root.transform());
    model.addComponent<engine::Animator>().controller = "zombie";
    model.addComponent<engine::SkinnedMeshRenderer>().color = {0.4f, 0.6f, 0.3f, 1};
}

inline Wall& BuildWall(engine::World& w, const char* name, float z, int health) {
    engine::GameObject& o = w.createObject(name);
    o.transform().setPosition({0, 0.5f, z});
    o.addComponent<engine::BoxCollider>().setTrigger(true);
    o.getComponent<engine::BoxCollider>()->setSize({6, 1, 0.4f});
    auto& wall = o.addComponent<Wall>();
    wall.layer = kEnemyLayer;
    wall.health = health;
    auto& punch = o.addComponent<PunchScale>();
    punch.punchVector = {0.1f, 0.1f, 0.1f};
    punch.punchTime = 0.2f;
    return wall;
}

inline void BuildDefence(engine::World& w, const DefenceOptions& o) {
    engine::GameObject& shop = w.createObject("Shop");
    shop.setTag("EconomyManager");
    shop.addComponent<EconomyManager>().obstacleMoneyMultiplier = o.multiplier;

    engine::GameObject& canvas = w.createObject("WorldCanvas");
    canvas.setTag("WorldCanvas");
    canvas.addComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
    canvas.transform().setLocalScale(glm::vec3(0.01f));

    engine::GameObject& feedback = w.createObject("Feedback");
    feedback.setTag("FeedbackManager");
    auto& pool = feedback.addComponent<MoneyFXObjectPool>();
    pool.objectToPool = w.findTemplate("MoneyText");
    pool.amountToPool = o.texts;
    feedback.addComponent<FeedbackManager>().moneyFxObjectPool = &pool;

    engine::GameObject& line = w.createObject("Line");
    line.transform().setPosition({0, 0, o.lineZ});
    engine::GameObject& player = w.createObject("Player");
    player.transform().setPosition(o.player);
    engine::GameObject& standardPoints = w.createObject("StandardPoints");
    for (const glm::vec3& p : o.standardPoints)
        w.createObject("Point", &standardPoints.transform()).transform().setPosition(p);
    engine::GameObject& randomPoints = w.createObject("RandomPoints");
    for (const glm::vec3& p : o.randomPoints)
        w.createObject("Point", &randomPoints.transform()).transform().setPosition(p);

    // The spawner takes its points as it wakes, so its fields are set in the scene's build.
    engine::GameObject& spawnerObject = w.createObject("Spawner");
    spawnerObject.setTag("EnemySpawner");
    spawnerObject.setActive(false);
    auto& spawner = spawnerObject.addComponent<EnemySpawner>();
    spawner.standard = o.standard;
    spawner.mix = o.mix;
    spawner.random = o.random;
    spawner.line = &line.transform();
    spawner.player = &player.transform();
    spawner.enemyMoveTime = o.enemyMoveTime;
    spawner.enemy = w.findTemplate("Walker");
    spawner.enemyFast = w.findTemplate("FastWalker");
    spawner.enemyBig = w.findTemplate("BigWalker");
    spawner.enemyVest = w.findTemplate("VestWalker");
    spawner.enemyCounts = o.enemyCounts;
    spawner.standardSpawnPointsParent = &standardPoints;
    spawner.randomSpawnPointsParent = &randomPoints;
    spawner.cooldown = o.cooldown;
    spawner.waveCount = o.waveCount;
    if (o.randomizer) spawnerObject.addComponent<EnemySpawnerRandomizer>();
    spawnerObject.setActive(true);

    if (o.woodHealth > 0) {
        Wall& wood = BuildWall(w, "WoodWall", 7, o.woodHealth);
        Wall* stone = nullptr;
        if (o.stoneHealth > 0) {
            stone = &BuildWall(w, "StoneWall", 6, o.stoneHealth);
            stone->gameObject().setActive(false);
        }
        engine::GameObject& button = w.createObject("WallButton");
        button.setTag("WallButton");
        button.addComponent<engine::Button>();
        w.createObject("Label", &button.transform()).addComponent<engine::Text>();
        auto& walls = w.createObject("WallManager").addComponent<WallManager>();
        walls.wood = &wood;
        walls.stone = stone;
        walls.price = o.wallPrice;
    }
}

class DefenceTest : public FlowTest {
  protected:
    void SetUp() override { MakeDefence(); }

    // A new run on the same data folder with the level built from `defence`, started.
    void MakeDefence() {
        PrepareDefence();
        StartGame();
    }
    // The same, up to the start (stored settings can be set meanwhile).
    void PrepareDefence() {
        MakeWorld();
        world->registerTemplate("MoneyText", [](engine::World&, engine::GameObject& root) {
            root.addComponent<Tweener>();
            root.addComponent<engine::Text>();
        });
        const char* names[] = {"Walker", "FastWalker", "BigWalker", "VestWalker"};
        const float sizes[] = {1, 0.8f, 1.5f, 1.1f};
        for (int k = 0; k < 4; ++k) {
            const int health = defence.health[k];
            const float size = sizes[k];
            world->registerTemplate(names[k],
                                    [health, size](engine::World& w, engine::GameObject& root) {
                                        BuildWalker(w, root, health, size);
                                    });
        }
        world->registerScene(level1.name, [this](engine::World& w) {
            BuildLevel(w, level1);
            BuildDefence(w, defence);
        });
    }

    EnemySpawner& Spawner() { return Find<EnemySpawner>("EnemySpawner"); }
    const std::vector<engine::Handle<Enemy>>& Walkers() { return Spawner().Enemies(); }
    // Every walker object in the scene, dying ones included, in creation order.
    std::vector<Enemy*> AllWalkers() {
        std::vector<Enemy*> out;
        for (const auto& o : world->objects())
            if (!o->isTemplate())
                if (Enemy* e = o->getComponent<Enemy>()) out.push_back(e);
        return out;
    }
    MoneyFXObjectPool& Pool() { return Find<MoneyFXObjectPool>("FeedbackManager"); }
    float Coins() { return Game().GetResource(0); }
    // A field as the driver reads it (private ones too).
    nlohmann::json Field(const engine::Component& c, const char* field) {
        return c.typeInfo().findField(field)->toJson(c, engine::PathWriteContext{});
    }
    // Error lines of the log, in order.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const engine::LogLine& l : world->log().lines())
            if (l.level == engine::LogLevel::Error) out.push_back(l.text);
        return out;
    }
    // Whole frames until the game clock reaches `t`.
    void RunUntil(double t) {
        while (world->time().time < t) world->frame(kDt);
    }
    // Switches the waves on and lets every walker of the first one appear (the first wave
    // waits for the clock to reach the cooldown).
    void SpawnWave() {
        Spawner().StartWave(true);
        RunUntil(defence.cooldown);
        RunFor(0.25 * static_cast<double>(defence.standardPoints.size()) + 0.05);
    }

    DefenceOptions defence;
};

// Counts the defence channels' raisings while the world lives.
struct DefenceRecord {
    explicit DefenceRecord(engine::World& w) {
        auto& o = w.createObject("DefenceRecord");
        EnemySpawner::finishLevelEvent.add(o, [this] { order.push_back("finish"); });
        Wall::levelFailEvent.add(o, [this] { order.push_back("fail"); });
        Enemy::enemyMoneyEvent.add(o, [this] { order.push_back("money"); });
    }
    int count(const std::string& what) const {
        return static_cast<int>(std::count(order.begin(), order.end(), what));
    }
    std::vector<std::string> order;
};
