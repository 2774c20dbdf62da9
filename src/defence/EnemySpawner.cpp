// Wave spawning and the registry of living walkers.
#include "defence/EnemySpawner.h"

#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "defence/Enemy.h"
#include "engine/transform.h"
#include "engine/world.h"

// Once StartWave has switched spawning on, Update begins a wave whenever the cooldown has passed
// and waves remain. Standard and mixed waves are coroutines that visit the spawn points one by
// one, count the wave off at their end and then give SendBoss its chance. All spawning goes
// through Register, which lists the new walker and subscribes RemoveEnemy to its death. That list
// is what GetClosestEnemy searches, and finishLevelEvent is raised when a removal leaves it empty.
HOLDFAST_REGISTER_COMPONENT(EnemySpawner);

namespace {
constexpr float kSpawnGap = 0.25f;  // between two walkers of one wave
}

void EnemySpawner::Reflect(engine::TypeBuilder<EnemySpawner>& t) {
    t.field("random", &EnemySpawner::random)
        .field("standard", &EnemySpawner::standard)
        .field("mix", &EnemySpawner::mix)
        .field("line", &EnemySpawner::line)
        .field("player", &EnemySpawner::player)
        .field("enemyMoveTime", &EnemySpawner::enemyMoveTime)
        .field("enemy", &EnemySpawner::enemy)
        .field("enemyFast", &EnemySpawner::enemyFast)
        .field("enemyBig", &EnemySpawner::enemyBig)
        .field("enemyVest", &EnemySpawner::enemyVest)
        .field("boss", &EnemySpawner::boss)
        .field("enemyCounts", &EnemySpawner::enemyCounts)
        .field("randomSpawnPointsParent", &EnemySpawner::randomSpawnPointsParent)
        .field("standardSpawnPointsParent", &EnemySpawner::standardSpawnPointsParent)
        .field("cooldown", &EnemySpawner::cooldown)
        .field("waveCount", &EnemySpawner::waveCount)
        .field("waveEvent", &EnemySpawner::waveEvent)
        .readOnly("_randomSpawnPoints", &EnemySpawner::_randomSpawnPoints)
        .readOnly("_standardSpawnPoints", &EnemySpawner::_standardSpawnPoints)
        .readOnly("_lastSpawn", &EnemySpawner::_lastSpawn)
        .readOnly("_enemies", &EnemySpawner::_enemies)
        .readOnly("_waveCounter", &EnemySpawner::_waveCounter)
        .readOnly("_start", &EnemySpawner::_start)
        .readOnly("_fastEnemyOffsetCache", &EnemySpawner::_fastEnemyOffsetCache)
        .readOnly("_fastEnemySpeed", &EnemySpawner::_fastEnemySpeed);
    t.op("StartWave", &EnemySpawner::StartWave);
}

float EnemySpawner::Now() const {
    return static_cast<float>(world().time().time);
}

void EnemySpawner::Awake() {
    // The countdown runs on its own copy, so waveCount keeps the configured number while waves are
    // used up.
    _waveCounter = waveCount;
    auto children = [](const engine::Handle<engine::GameObject>& parent,
                       std::vector<engine::Handle<engine::Transform>>& out) {
        if (!parent) return;
        for (engine::Transform* child : parent->transform().children()) out.emplace_back(child);
    };
    children(randomSpawnPointsParent, _randomSpawnPoints);
    children(standardSpawnPointsParent, _standardSpawnPoints);
}

void EnemySpawner::StartWave(bool start) {
    _start = start;
}

void EnemySpawner::Update() {
    if (_waveCounter < 1 || !_start) return;
    if (Now() < _lastSpawn + cooldown) return;
    // With no mode set, nothing is raised or started. If several are set, standard wins over mix
    // and mix over random. Random mode does not lower _waveCounter.
    if (standard || mix || random) waveEvent.raise();
    if (standard)
        startRoutine(StandardWave());
    else if (mix)
        startRoutine(MixedWave());
    else if (random)
        RandomSpawn();
}

engine::Routine EnemySpawner::StandardWave() {
    // Stamped before the first wait, so the cooldown counts from the start of the wave and not
    // from its last walker.
    _lastSpawn = Now();
    ++_wavesStarted;
    for (std::size_t i = 0; i < _standardSpawnPoints.size(); ++i) {
        co_await engine::seconds(kSpawnGap);
        engine::Transform* point = _standardSpawnPoints[i].get();
        if (!point) continue;
        Register(enemy, point->position(), enemyMoveTime);
        // The point steps back by one unit after its walker, so the next wave starts behind this
        // one.
        point->setPosition(point->position() + glm::vec3(0, 0, 1));
        // Later walkers get a longer first stretch: starting from 4 with cooldown 2, three points
        // give 4, 6 and 8, and the next wave begins at 10.
        enemyMoveTime += cooldown;
    }
    // Lowered before SendBoss is called, because SendBoss takes a count of 0 as the sign that the
    // last wave is out.
    _waveCounter -= 1;
    SendBoss();
}

engine::Routine EnemySpawner::MixedWave() {
    _lastSpawn = Now();
    ++_wavesStarted;
    if (enemyCounts.empty()) {
        // Nothing to draw kinds from: the wave passes empty so the level can still end.
        if (!_reportedNoBudget)
            world().log().error("EnemySpawner: mixed waves need at least one entry in enemyCounts");
        _reportedNoBudget = true;
        _waveCounter -= 1;
        co_return;
    }
    for (std::size_t i = 0; i < _standardSpawnPoints.size(); ++i) {
        co_await engine::seconds(kSpawnGap);
        if (engine::Transform* point = _standardSpawnPoints[i].get()) SpawnMixed(*point);
    }
    _waveCounter -= 1;
    SendBoss();
}

void EnemySpawner::SendBoss() {
    // Once, behind the walkers of the wave that ends the count, from the middle of the line.
    if (_waveCounter > 0 || _bossSent || !boss.get() || _standardSpawnPoints.empty()) return;
    // Integer division picks the middle: five points give index 2, and so do four.
    engine::Transform* point = _standardSpawnPoints[_standardSpawnPoints.size() / 2].get();
    if (!point) return;
    _bossSent = true;
    Register(boss, point->position() + glm::vec3(0, 0, 1), enemyMoveTime + cooldown);
}

void EnemySpawner::SpawnMixed(engine::Transform& point) {
    // Both ends can be drawn, hence the size minus one. MixedWave has already turned away an empty
    // list.
    const int r = world().random().rangeInclusive(0, static_cast<int>(enemyCounts.size()) - 1);
    int& budget = enemyCounts[static_cast<std::size_t>(r)];
    // The draw is charged before the budget is tested, and a kind that has run down is replaced by
    // kind 0. A budget of 2 drops to 1 and keeps its kind, then drops to 0 and gives the plain
    // walker.
    budget -= 1;
    const int kind = budget > 0 ? r : 0;
    const glm::vec3 at = point.position();
    switch (kind) {
        case 0:
            Register(enemy, at, enemyMoveTime);
            break;
        case 1:
            // Fast walkers alternate between x offsets -1 and +1 and follow their own schedule.
            // _fastEnemySpeed is passed as the time of the first stretch, so with cooldown 2 they
            // get 5, 8 and 11.
            Register(enemyFast, at + glm::vec3(_fastEnemyOffsetCache, 0, 0), _fastEnemySpeed);
            _fastEnemyOffsetCache = -_fastEnemyOffsetCache;
            _fastEnemySpeed += cooldown + 1;
            break;
        case 2:
            Register(enemyBig, at, enemyMoveTime);
            break;
        default:
            Register(enemyVest, at, enemyMoveTime);
            break;
    }
    point.setPosition(at + glm::vec3(0, 0, 1));
    // Grows after a fast walker as well, although that one did not use it; cooldown 2 adds 2.25
    // per spawn.
    enemyMoveTime += cooldown + kSpawnGap;
}

void EnemySpawner::RandomSpawn() {
    // Stamped before the checks, so an attempt that spawns nothing also waits a full cooldown
    // before the next.
    _lastSpawn = Now();
    if (_randomSpawnPoints.empty()) {
        if (!_reportedNoRandomPoints)
            world().log().error(
                "EnemySpawner: random mode needs children under randomSpawnPointsParent");
        _reportedNoRandomPoints = true;
        return;
    }
    engine::Random& rng = world().random();
    const int i = rng.rangeInclusive(0, static_cast<int>(_randomSpawnPoints.size()) - 1);
    engine::Transform* point = _randomSpawnPoints[static_cast<std::size_t>(i)].get();
    if (!point) return;
    // A scatter of up to one unit in x and z keeps walkers drawn from the same point from standing
    // on one spot.
    const float a = rng.range(-1.f, 1.f);
    const float b = rng.range(-1.f, 1.f);
    Register(enemy, point->position() + glm::vec3(a, 0, b), enemyMoveTime);
}

void EnemySpawner::Register(const engine::Handle<engine::GameObject>& kind, glm::vec3 position,
                            float moveTime) {
    const engine::GameObject* source = kind.get();
    if (!source) {
        world().log().errorf("EnemySpawner {}: a walker template is missing", gameObject().name());
        return;
    }
    engine::GameObject& copy = world().instantiate(*source, position, glm::quat(1, 0, 0, 0));
    // A walker may wait in the scene, switched off, for its turn (a level's own boss).
    if (!copy.activeSelf()) copy.setActive(true);
    Enemy* walker = copy.getComponent<Enemy>();
    if (!walker) {
        world().log().errorf("EnemySpawner: template {} has no Enemy", source->name());
        // The copy is already in the world by now, so it is removed instead of being left there
        // unregistered.
        world().destroy(copy);
        return;
    }
    walker->enemyDestroyEvent.add(this, &EnemySpawner::RemoveEnemy);
    _enemies.emplace_back(walker);
    // StartMoving lays out the walk at once, so the two places and the time have to be set before
    // it is called.
    walker->target = line;
    walker->player = player;
    walker->moveTime = moveTime;
    walker->StartMoving();
}

void EnemySpawner::RemoveEnemy(engine::Handle<Enemy> _enemy) {
    std::erase(_enemies, _enemy);
    if (_enemies.empty()) finishLevelEvent.raise();
}

engine::Handle<Enemy> EnemySpawner::GetClosestEnemy(glm::vec3 currentPosition) const {
    float best = std::numeric_limits<float>::infinity();
    engine::Handle<Enemy> result;
    for (const engine::Handle<Enemy>& e : _enemies) {
        const Enemy* walker = e.get();
        // Handles whose walker is gone are passed over; if no candidate is left, the caller gets
        // an empty handle.
        if (!walker) continue;
        const glm::vec3 d = walker->transform().position() - currentPosition;
        // The squared distance gives the same ranking as the distance and saves a square root.
        const float distance = glm::dot(d, d);
        if (distance < best && !walker->_death) {
            result = e;
            best = distance;
        }
    }
    return result;
}
