// The lane workload on Bullet's AABB tree alone: the walkers' volumes in one btDbvt updated in
// place, each shot's trigger asking that tree, the wall asking it once a step; nothing else pairs.
// The same draws from the same generator in the same order as the engine's scene.
#include "direct_lane.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "alloc_counter.h"
#include "engine/random.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kWalkerRadius = 0.4f;
constexpr float kWalkerHalfCore = 0.1f;  // height 1: cap centres 0.1 above and below the middle
constexpr float kWalkerSpeed = 3.f;
constexpr float kShotRadius = 0.25f;  // the trigger; the solid sphere never pairs
constexpr float kShotSpeed = 25.f;
constexpr float kShotDrag = 1.f;
constexpr int kShotLife = 300;
constexpr float kMargin = 0.02f;
constexpr float kLeafReach = 3.f;  // how far ahead of its walker a leaf reaches
const glm::vec3 kWallLo{-40, -2, 0}, kWallHi{40, 4, 1};
constexpr glm::vec3 kSoldiers[] = {{-8, 1, -3}, {0, 1, -3}, {8, 1, -3}};
static_assert(kSoldiers[0].z == kSoldiers[1].z && kSoldiers[1].z == kSoldiers[2].z,
              "the soldiers' scan takes them to stand on one line across the lane");

btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// A pool slot; while it walks, its position and leaf bound sit in the live arrays at liveIndex.
struct Walker {
    btDbvtNode* leaf = nullptr;
    int hp = 0;
    int liveIndex = -1;
};

// The heading is a unit vector fixed when the shot is fired; step derives the velocity from it.
struct Shot {
    glm::vec3 pos{0}, vel{0}, heading{0};
    int age = 0;
    int liveIndex = -1;
};

// Squared distance from p to the segment a-b. The clamp holds the nearest point between the ends,
// and a segment of no length counts as point a. With a = (0, 0.9, 0), b = (0, 1.1, 0) and p =
// (0.3, 1.5, 0), t goes from 3 to 1 and the result is 0.09 + 0.16 = 0.25.
float pointSegment2(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    const glm::vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

class DirectLane {
  public:
    explicit DirectLane(const LaneSettings& s)
        : rnd_(s.seed), n_(s.walkers), p_(s.projectileCap()) {
        const auto n = static_cast<std::size_t>(std::max(n_, 0));
        walkers_.resize(n);
        shots_.resize(static_cast<std::size_t>(p_));
        live_.reserve(n);
        livePos_.reserve(n);
        leafLoZ_.reserve(n);
        idle_.reserve(n);
        for (int i = n_ - 1; i >= 0; --i) idle_.push_back(i);
        flying_.reserve(shots_.size());
        idleShots_.reserve(shots_.size());
        for (int i = p_ - 1; i >= 0; --i) idleShots_.push_back(i);
        hits_.reserve(64);
        for (int i = 0; i < n_; ++i) spawn(10.f, 100.f);
    }
    ~DirectLane() {
        for (Walker& w : walkers_)
            if (w.leaf) tree_.remove(w.leaf);
    }

    // Refilling and firing draw from the same generator, so swapping them would change every later
    // position and angle.
    void frame() {
        step();
        while (static_cast<int>(live_.size()) < n_ && !idle_.empty()) spawn(100.f, 110.f);
        fire();
    }

    std::int64_t kills = 0, shots = 0;

  private:
    // A walker's leaf: its capsule's box with a margin, stretched ahead along its walk so that it
    // is put back into the tree only once every few dozen steps.
    static btDbvtVolume leafVolume(const glm::vec3& p) {
        const glm::vec3 r{kWalkerRadius, kWalkerRadius + kWalkerHalfCore, kWalkerRadius};
        btDbvtVolume v = btDbvtVolume::FromMM(bt(p - r), bt(p + r));
        v.Expand(btVector3(kMargin, kMargin, kMargin));
        v.SignedExpand(btVector3(0, 0, -kLeafReach));
        return v;
    }

    const glm::vec3& posOf(const Walker& w) const {
        return livePos_[static_cast<std::size_t>(w.liveIndex)];
    }

    void spawn(float zMin, float zMax) {
        const float x = rnd_.range(-15.f, 15.f);
        const float z = rnd_.range(zMin, zMax);
        const int i = idle_.back();
        idle_.pop_back();
        Walker& w = walkers_[static_cast<std::size_t>(i)];
        const glm::vec3 pos{x, 1, z};
        w.hp = 3;
        w.liveIndex = static_cast<int>(live_.size());
        live_.push_back(i);
        livePos_.push_back(pos);
        const btDbvtVolume v = leafVolume(pos);
        leafLoZ_.push_back(v.Mins().z());
        w.leaf = tree_.insert(v, &w);
    }

    void removeWalker(Walker& w) {
        tree_.remove(w.leaf);
        w.leaf = nullptr;
        const auto at = static_cast<std::size_t>(w.liveIndex);
        live_[at] = live_.back();
        livePos_[at] = livePos_.back();
        leafLoZ_[at] = leafLoZ_.back();
        walkers_[static_cast<std::size_t>(live_[at])].liveIndex = w.liveIndex;
        live_.pop_back();
        livePos_.pop_back();
        leafLoZ_.pop_back();
        w.liveIndex = -1;
        idle_.push_back(static_cast<int>(&w - walkers_.data()));
    }

    // Fills the gap from the end as removeWalker does. Loops that call it walk flying_ backwards,
    // so the entry moved into the gap has already been handled.
    void removeShot(Shot& s) {
        const auto at = static_cast<std::size_t>(s.liveIndex);
        flying_[at] = flying_.back();
        shots_[static_cast<std::size_t>(flying_[at])].liveIndex = s.liveIndex;
        flying_.pop_back();
        s.liveIndex = -1;
        idleShots_.push_back(static_cast<int>(&s - shots_.data()));
    }

    struct Collect : btDbvt::ICollide {
        std::vector<Walker*>* out = nullptr;
        void Process(const btDbvtNode* leaf) override {
            out->push_back(static_cast<Walker*>(leaf->data));
        }
    };

    // Overwrites hits_ on each call. Leaves are larger than the walkers in them, so these are
    // candidates only and callers test the exact distance.
    void query(const glm::vec3& lo, const glm::vec3& hi) {
        hits_.clear();
        Collect c;
        c.out = &hits_;
        tree_.collideTVNoStackAlloc(tree_.m_root, btDbvtVolume::FromMM(bt(lo), bt(hi)), stack_, c);
    }

    void step() {
        // Shots: lifetime and bounds, then the push that holds their speed, then the motion.
        for (std::size_t k = flying_.size(); k-- > 0;) {
            Shot& s = shots_[static_cast<std::size_t>(flying_[k])];
            if (++s.age > kShotLife || s.pos.z > 110.f || std::abs(s.pos.x) > 80.f) {
                removeShot(s);
                continue;
            }
            s.vel = s.heading * (kShotSpeed * (1.f + kShotDrag * kDt));
            s.vel *= 1.f / (1.f + kShotDrag * kDt);
            s.pos += s.vel * kDt;
        }
        // Walkers walk; a leaf is put back only once its walker's box leaves it (walkers only
        // ever move to -z, and the box's lower z edge is reckoned as the tree's volume does).
        for (std::size_t i = 0; i < livePos_.size(); ++i) {
            glm::vec3& p = livePos_[i];
            p.z = std::max(p.z - kWalkerSpeed * kDt, 0.f);
            if (p.z - kWalkerRadius >= leafLoZ_[i]) continue;
            btDbvtVolume v = leafVolume(p);
            leafLoZ_[i] = v.Mins().z();
            tree_.update(walkers_[static_cast<std::size_t>(live_[i])].leaf, v);
        }
        tree_.optimizeIncremental(1);
        // The wall: every walker inside it leaves, in pool order so that the pool's reuse does
        // not hang on the tree's shape.
        query(kWallLo - glm::vec3(kWalkerRadius), kWallHi + glm::vec3(kWalkerRadius));
        std::sort(hits_.begin(), hits_.end());
        for (Walker* w : hits_) {
            const glm::vec3& p = posOf(*w);
            const glm::vec3 c = glm::clamp(p, kWallLo, kWallHi);
            const glm::vec3 d =
                glm::vec3(p.x, std::clamp(c.y, p.y - kWalkerHalfCore, p.y + kWalkerHalfCore), p.z) -
                c;
            if (glm::dot(d, d) <= kWalkerRadius * kWalkerRadius) removeWalker(*w);
        }
        // Each shot's trigger: the first walker it touches takes the hit.
        const float reach = kShotRadius + kWalkerRadius;
        for (std::size_t k = flying_.size(); k-- > 0;) {
            Shot& s = shots_[static_cast<std::size_t>(flying_[k])];
            query(s.pos - glm::vec3(kShotRadius), s.pos + glm::vec3(kShotRadius));
            Walker* first = nullptr;
            for (Walker* w : hits_) {
                if (w->liveIndex < 0 || (first && w > first)) continue;
                const glm::vec3& p = posOf(*w);
                const glm::vec3 up{0, kWalkerHalfCore, 0};
                if (pointSegment2(s.pos, p - up, p + up) <= reach * reach) first = w;
            }
            if (!first) continue;
            if (--first->hp == 0) {
                ++kills;
                removeWalker(*first);
            }
            removeShot(s);
        }
    }

    // The live walker nearest each soldier, all three in one pass over the live positions; ties
    // go to the earlier walker in live order. -1 when the lane is empty.
    void nearestToSoldiers(int (&best)[3]) const {
        float bestD2[3] = {0, 0, 0};
        best[0] = best[1] = best[2] = -1;
        const std::size_t n = livePos_.size();
        if (n == 0) return;
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 d = livePos_[0] - kSoldiers[j];
            bestD2[j] = glm::dot(d, d);
            best[j] = 0;
        }
        // The z part of a distance alone (the soldiers stand on one line across the lane) rules
        // out most walkers: one farther along z than every best so far cannot beat any.
        const float lineZ = kSoldiers[0].z;
        float worst = std::max({bestD2[0], bestD2[1], bestD2[2]});
        for (std::size_t i = 1; i < n; ++i) {
            const glm::vec3 p = livePos_[i];
            const float dz = p.z - lineZ;
            if (dz * dz > worst) continue;
            for (int j = 0; j < 3; ++j) {
                const glm::vec3 d = p - kSoldiers[j];
                const float d2 = glm::dot(d, d);
                if (d2 < bestD2[j]) bestD2[j] = d2, best[j] = static_cast<int>(i);
            }
            worst = std::max({bestD2[0], bestD2[1], bestD2[2]});
        }
    }

    void fire() {
        int n = std::min(p_ - static_cast<int>(flying_.size()), std::max(3, p_ / 10));
        if (n <= 0) return;
        const int each = (n + 2) / 3;
        int targets[3];
        nearestToSoldiers(targets);
        for (int j = 0; j < 3; ++j) {
            if (n <= 0) break;
            const int k = std::min(each, n);
            n -= k;
            const glm::vec3 muzzle = kSoldiers[j] + glm::vec3(0, 0, 1);
            if (targets[j] < 0) continue;
            glm::vec3 aim = livePos_[static_cast<std::size_t>(targets[j])] - muzzle;
            aim.y = 0;
            if (glm::dot(aim, aim) < 1e-12f) aim = {0, 0, 1};
            aim = glm::normalize(aim);
            for (int i = 0; i < k && !idleShots_.empty(); ++i) {
                const float turn = glm::radians(rnd_.range(-3.f, 3.f));
                const float c = std::cos(turn), sn = std::sin(turn);
                const int at = idleShots_.back();
                idleShots_.pop_back();
                Shot& s = shots_[static_cast<std::size_t>(at)];
                s.heading = {aim.x * c + aim.z * sn, 0, -aim.x * sn + aim.z * c};
                s.pos = muzzle;
                s.vel = s.heading * kShotSpeed;
                s.age = 0;
                s.liveIndex = static_cast<int>(flying_.size());
                flying_.push_back(at);
                ++shots;
            }
        }
    }

    engine::Random rnd_;
    int n_, p_;
    btDbvt tree_;
    btNodeStack stack_;
    std::vector<Walker> walkers_;
    std::vector<Shot> shots_;
    std::vector<int> live_, idle_, flying_, idleShots_;
    // Live walkers in live order: their positions (contiguous for the soldiers' scan) and the
    // lower z edge of their leaves.
    std::vector<glm::vec3> livePos_;
    std::vector<float> leafLoZ_;
    std::vector<Walker*> hits_;
};

}  // namespace

LaneResult runDirectLane(const LaneSettings& s) {
    LaneResult r;
    r.loop = "direct";
    r.walkers = s.walkers;
    r.projectiles = s.projectileCap();
    DirectLane lane(s);
    for (int i = 0; i < s.warmup; ++i) lane.frame();
    const std::int64_t kills0 = lane.kills, shots0 = lane.shots;
    std::vector<double> ms;
    // Reserved before the counters are read, so that storing the timings does not show up as
    // allocations.
    ms.reserve(static_cast<std::size_t>(s.frames));
    const std::uint64_t new0 = alloc_counter::newCalls();
    const std::uint64_t bullet0 = alloc_counter::bulletCalls();
    for (int i = 0; i < s.frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        lane.frame();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    // Keeps the divisions below defined when no frame was asked for.
    const double frames = s.frames > 0 ? s.frames : 1;
    r.allocsPerFrame = static_cast<double>(alloc_counter::newCalls() - new0) / frames;
    r.bulletAllocsPerFrame = static_cast<double>(alloc_counter::bulletCalls() - bullet0) / frames;
    r.steadyFrames = s.frames;  // it makes nothing as it goes
    r.steadyAllocsPerFrame = r.allocsPerFrame;
    r.kills = lane.kills - kills0;
    r.shots = lane.shots - shots0;
    // Comes after the counters have been read, so its own work is not charged to the frames.
    summarise(r, std::move(ms));
    r.peakRssMb = peakRssMb();
    return r;
}
