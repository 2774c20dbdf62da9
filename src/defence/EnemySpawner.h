// The waves of a level and the registry of its living walkers: standard, mixed and random
// spawning, the closest living walker for the weapons, and the win when the registry empties.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "core/Channel.h"
#include "core/EnemySpawnerChannels.h"
#include "engine/game_object.h"

class Enemy;
class EnemySpawnerRandomizer;

// The static finishLevelEvent comes from EnemySpawnerChannels, which the win sequence reaches.
class EnemySpawner : public engine::Component, public EnemySpawnerChannels {
  public:
    static void Reflect(engine::TypeBuilder<EnemySpawner>& t);

    bool random = false;
    bool standard = true;
    bool mix = false;
    engine::Handle<engine::Transform> line;
    engine::Handle<engine::Transform> player;
    float enemyMoveTime = 0;  // the next non-fast walker's first stretch; grows as they spawn
    engine::Handle<engine::GameObject> enemy;      // kind 0
    engine::Handle<engine::GameObject> enemyFast;  // kind 1
    engine::Handle<engine::GameObject> enemyBig;   // kind 2
    engine::Handle<engine::GameObject> enemyVest;  // kind 3 and up
    // Walks in after the last wave's walkers when set: the level's boss.
    engine::Handle<engine::GameObject> boss;
    std::vector<int> enemyCounts;  // mixed waves: budget per kind
    engine::Handle<engine::GameObject> randomSpawnPointsParent;
    engine::Handle<engine::GameObject> standardSpawnPointsParent;
    float cooldown = 0;
    int waveCount = 0;
    // Raised as each wave starts (the scene widens the view as they grow).
    Channel<> waveEvent;

    void StartWave(bool start);
    // Waves begun so far this level (the HUD's progress).
    int WavesStarted() const { return _wavesStarted; }
    // The living registered walker nearest to the point; ties go to the one spawned first.
    engine::Handle<Enemy> GetClosestEnemy(glm::vec3 currentPosition) const;
    // Living walkers, in spawn order.
    const std::vector<engine::Handle<Enemy>>& Enemies() const { return _enemies; }

    void Awake() override;
    void Update() override;

  private:
    friend class EnemySpawnerRandomizer;

    engine::Routine StandardWave();
    engine::Routine MixedWave();
    void RandomSpawn();
    void SpawnMixed(engine::Transform& point);
    void Register(const engine::Handle<engine::GameObject>& kind, glm::vec3 position,
                  float moveTime);
    void RemoveEnemy(engine::Handle<Enemy> _enemy);
    void SendBoss();
    float Now() const;

    std::vector<engine::Handle<engine::Transform>> _randomSpawnPoints;
    std::vector<engine::Handle<engine::Transform>> _standardSpawnPoints;
    float _lastSpawn = 0;
    std::vector<engine::Handle<Enemy>> _enemies;
    int _waveCounter = 0;
    bool _start = false;
    float _fastEnemyOffsetCache = -1;
    float _fastEnemySpeed = 5;
    // Scene faults are told once, not every wave.
    bool _bossSent = false;
    int _wavesStarted = 0;
    bool _reportedNoBudget = false;
    bool _reportedNoRandomPoints = false;
};
