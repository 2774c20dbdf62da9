// The lane stress director: the pools, keeping the lane full and the soldiers' fire.
#include "stress/LaneStressDirector.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/game_object.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "stress/LaneLook.h"
#include "stress/LaneProjectile.h"
#include "stress/LaneWalker.h"

// Build fills the two idle lists; spawnWalker and fire take from their backs, and WalkerLeft and
// ProjectileLeft put things back. Update tops up the lane before it fires, so walkers that have
// just entered can be aimed at in the same frame. The live list and each walker's liveIndex_ must
// agree, because removal goes by that index. inFlight_ counts the shots out of the idle list and
// limits the next volley. Build must run before Start, which draws on the idle walkers.
HOLDFAST_REGISTER_COMPONENT(LaneStressDirector);

namespace {

constexpr float kLaneHalfWidth = 15.f;
constexpr float kWalkerHeight = 1.f;  // the walkers' centre line
constexpr float kAimSpread = 3.f;     // degrees either way about the vertical axis
constexpr const glm::vec3 (&kSoldiers)[3] = LaneStressDirector::kSoldiers;
constexpr glm::vec3 kMuzzle{0, 0, 1};
// The walkers' pace as the soldiers' scan bounds it: a little faster than they walk.
constexpr double kBoundPace = LaneWalker::kSpeed * 1.01;
static_assert(kSoldiers[0].z == kSoldiers[1].z && kSoldiers[1].z == kSoldiers[2].z,
              "the soldiers' scan takes them to stand on one line across the lane");

}  // namespace

void LaneStressDirector::Reflect(engine::TypeBuilder<LaneStressDirector>& t) {
    t.field("walkerCount", &LaneStressDirector::walkerCount)
        .field("projectileCap", &LaneStressDirector::projectileCap)
        .readOnly("_kills", &LaneStressDirector::kills_)
        .readOnly("_shots", &LaneStressDirector::shots_)
        .readOnly("_breaches", &LaneStressDirector::breaches_)
        .readOnly("_inFlight", &LaneStressDirector::inFlight_);
}

void LaneStressDirector::Build(const LaneStressConfig& config) {
    walkerCount = std::max(config.walkers, 0);
    projectileCap = std::max(config.projectileCap(), 0);
    engine::World& w = world();
    idleWalkers_.reserve(static_cast<std::size_t>(walkerCount));
    live_.reserve(static_cast<std::size_t>(walkerCount));
    seen_.reserve(static_cast<std::size_t>(walkerCount));
    for (int i = 0; i < walkerCount; ++i) {
        engine::GameObject& o = w.createObject("Walker");
        o.setLayer(LaneStressConfig::kWalkerLayer);
        o.setActive(false);
        auto& body = o.addComponent<engine::Rigidbody>();
        body.setKinematic(true);
        body.useGravity = false;
        auto& shape = o.addComponent<engine::CapsuleCollider>();
        shape.setRadius(0.4f);
        shape.setHeight(1.f);
        // The capsule mesh is 1 across and 2 tall.
        if (config.visuals)
            addLaneLook(o, engine::PrimitiveMesh::Capsule, {0.8f, 0.5f, 0.8f},
                        {0.85f, 0.25f, 0.2f});
        auto& walker = o.addComponent<LaneWalker>();
        walker.director_ = this;
        idleWalkers_.emplace_back(walker);
    }
    idleShots_.reserve(static_cast<std::size_t>(projectileCap));
    for (int i = 0; i < projectileCap; ++i) {
        engine::GameObject& o = w.createObject("Shot");
        o.setLayer(LaneStressConfig::kProjectileLayer);
        o.setActive(false);
        auto& body = o.addComponent<engine::Rigidbody>();
        body.mass = 1;
        body.useGravity = false;
        body.drag = 1;
        auto& solid = o.addComponent<engine::SphereCollider>();
        solid.setRadius(0.15f);
        auto& sensor = o.addComponent<engine::SphereCollider>();
        sensor.setRadius(0.25f);
        sensor.setTrigger(true);
        if (config.visuals)
            addLaneLook(o, engine::PrimitiveMesh::Sphere, glm::vec3(0.3f), {1, 0.85f, 0.2f});
        auto& shot = o.addComponent<LaneProjectile>();
        shot.director_ = this;
        shot.body_ = body;
        idleShots_.emplace_back(shot);
    }
}

void LaneStressDirector::Start() {
    // The first walkers fill the lane; those that come later queue behind it.
    for (int i = 0; i < walkerCount; ++i) spawnWalker(10.f, 100.f);
}

void LaneStressDirector::Update() {
    while (static_cast<int>(live_.size()) < walkerCount && !idleWalkers_.empty())
        spawnWalker(100.f, 110.f);
    fire();
}

void LaneStressDirector::spawnWalker(float zMin, float zMax) {
    engine::Random& rnd = world().random();
    const float x = rnd.range(-kLaneHalfWidth, kLaneHalfWidth);
    const float z = rnd.range(zMin, zMax);
    engine::Handle<LaneWalker> h = idleWalkers_.back();
    idleWalkers_.pop_back();
    LaneWalker& walker = *h;
    walker.liveIndex_ = static_cast<int>(live_.size());
    live_.push_back({h, walker.transform()});
    walker.Begin({x, kWalkerHeight, z});
    seen_.push_back(seenNow(walker.transform().position()));
}

LaneStressDirector::Seen LaneStressDirector::seenNow(const glm::vec3& at) const {
    return {at.x, at.z, at.z + world().time().fixedTime * kBoundPace};
}

void LaneStressDirector::fire() {
    const int room = projectileCap - inFlight_;
    int n = std::min(room, std::max(3, projectileCap / 10));
    if (n <= 0) return;
    const int each = (n + 2) / 3;
    glm::vec3 targets[3];
    if (!NearestWalkers(targets)) return;
    engine::Random& rnd = world().random();
    for (int j = 0; j < 3; ++j) {
        if (n <= 0) break;
        const int k = std::min(each, n);
        n -= k;
        const glm::vec3 muzzle = kSoldiers[j] + kMuzzle;
        glm::vec3 aim = targets[j] - muzzle;
        aim.y = 0;
        if (glm::dot(aim, aim) < 1e-12f) aim = {0, 0, 1};
        aim = glm::normalize(aim);
        for (int i = 0; i < k && !idleShots_.empty(); ++i) {
            const float turn = glm::radians(rnd.range(-kAimSpread, kAimSpread));
            const float c = std::cos(turn), s = std::sin(turn);
            const glm::vec3 heading{aim.x * c + aim.z * s, 0, -aim.x * s + aim.z * c};
            engine::Handle<LaneProjectile> h = idleShots_.back();
            idleShots_.pop_back();
            ++inFlight_;
            ++shots_;
            h->Fire(muzzle, heading);
        }
    }
}

bool LaneStressDirector::NearestWalkers(glm::vec3 (&targets)[3]) {
    // One step more than the time says: the first walkers start inside a physics step, after its
    // time has moved on. A little slack keeps the bound below any rounding of the walk or of
    // the distance.
    const double later = world().time().fixedTime + engine::Time::kFixedDelta;
    constexpr float kSoldierZ = kSoldiers[0].z;  // all three stand on one line
    // A walker's least z now, less the soldiers' line: its reach less this.
    const double base = later * kBoundPace + 0.01 + kSoldierZ;
    float bestD2[3] = {0, 0, 0};
    float worst = 0;  // the largest of bestD2
    // Reach past which a walker is farther beyond the line than every best so far.
    double passBeyond = 0;
    Seen* seenAll = seen_.data();
    // Reads where walker i is now and keeps it for each soldier it is nearer than the best so
    // far (every soldier, for the first read); false when the walker is gone.
    auto read = [&](std::size_t i, bool first) {
        const engine::Transform* t = live_[i].at.get();
        if (!t) return false;
        const glm::vec3 p = t->position();
        seenAll[i] = seenNow(p);
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 d = p - kSoldiers[j];
            const float d2 = glm::dot(d, d);
            if (first || d2 < bestD2[j]) bestD2[j] = d2, targets[j] = p;
        }
        worst = std::max({bestD2[0], bestD2[1], bestD2[2]});
        passBeyond = base + std::sqrt(static_cast<double>(worst));
        return true;
    };
    const std::size_t n = live_.size();
    std::size_t i = 0;
    bool found = false;
    while (!found && i < n) found = read(i++, true);
    // The rest are measured against the bests. Most of a crowd is passed by on its reach alone,
    // in a loop of its own that keeps the bound in a register (a read may change it).
    const Seen* const end = seenAll + n;
    const Seen* const lastFour = n >= 4 ? end - 3 : seenAll;  // a run of four starts below this
    for (const Seen* at = seenAll + i;; ++at) {
        const double pass = passBeyond;
        // Four at a time while the least of their reaches is past the bound, then one by one.
        while (at < lastFour &&
               std::min({at[0].reach, at[1].reach, at[2].reach, at[3].reach}) > pass)
            at += 4;
        while (at != end && at->reach > pass) ++at;
        if (at == end) break;
        // The walker is now within [its least z, at->z] on z, at at->x.
        const float dz = std::max({0.f, static_cast<float>(at->reach - base), kSoldierZ - at->z});
        const float dz2 = dz * dz;
        bool mayBeat = false;
        if (dz2 <= worst)
            for (int j = 0; j < 3 && !mayBeat; ++j) {
                const float dx = at->x - kSoldiers[j].x;
                mayBeat = dx * dx + dz2 <= bestD2[j];
            }
        if (mayBeat) read(static_cast<std::size_t>(at - seenAll), false);
    }
    return found;
}

void LaneStressDirector::WalkerLeft(LaneWalker& walker, bool killed) {
    if (walker.liveIndex_ < 0) return;
    const auto i = static_cast<std::size_t>(walker.liveIndex_);
    // Swap-remove keeps removal constant-time; the live list has no order to keep.
    live_[i] = live_.back();
    seen_[i] = seen_.back();
    if (LaneWalker* moved = live_[i].walker.get()) moved->liveIndex_ = walker.liveIndex_;
    live_.pop_back();
    seen_.pop_back();
    walker.liveIndex_ = -1;
    idleWalkers_.emplace_back(walker);
    if (killed) ++kills_;
}

void LaneStressDirector::WalkerReachedWall(LaneWalker& walker) {
    ++breaches_;
    WalkerLeft(walker, false);
}

// There is no check for a repeated call here; LaneProjectile::End clears its live flag first, so
// each flight is returned once.
void LaneStressDirector::ProjectileLeft(LaneProjectile& projectile) {
    --inFlight_;
    idleShots_.emplace_back(projectile);
}
