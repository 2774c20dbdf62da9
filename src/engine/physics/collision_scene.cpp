// The Bullet side of the physics system: volumes from collider fields, the AABB trees of each
// layer, exact overlap tests and queries.
#include "engine/physics/collision_scene.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/game_object.h"
#include "engine/transform.h"

namespace engine {

namespace {

using Kind = ColliderShape::Kind;

// Bullet misbehaves with degenerate shapes; a collider scaled to nothing is kept a speck.
constexpr float kMinExtent = 1e-4f;
// Tree leaves are kept this much larger than their volume, so that a walker taking small steps
// re-enters the tree only every few steps.
constexpr float kLeafMargin = 0.1f;
constexpr float kMaxLeafLead = 2.f;
// How many of its last moves a re-entered leaf reaches ahead: longer leaves pair a little more
// often, shorter ones re-enter their tree more often, and re-entry is the dearer of the two.
// Triggers (shots, say) move fast and each long leaf meets many others; solids are walked
// against triggers only, so theirs can reach further.
constexpr float kTriggerLeadMoves = 8.f;
constexpr float kSolidLeadMoves = 24.f;
// A solid leaf that moved a little re-enters its tree a few levels up from where it was, which
// keeps the walk short and local; one that jumped re-enters from the root, and so does a trigger
// leaf: it reaches far ahead of a fast mover, and its old neighbours are seldom its new ones.
constexpr int kLocalReinsertLevels = 3;

btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

btDbvtVolume boundsOf(const WorldVolume& v) {
    return btDbvtVolume::FromMM(bt(v.lo), bt(v.hi));
}

bool boundsOverlap(const WorldVolume& x, const WorldVolume& y) {
    return x.lo.x <= y.hi.x && y.lo.x <= x.hi.x && x.lo.y <= y.hi.y && y.lo.y <= x.hi.y &&
           x.lo.z <= y.hi.z && y.lo.z <= x.hi.z;
}

// Squared distance from p to the segment ab.
float pointSegment2(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    const glm::vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

// Squared distance between the segments p1q1 and p2q2 (closest points of two segments).
float segmentSegment2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                      const glm::vec3& q2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= 1e-12f && e <= 1e-12f) {
        // both points
    } else if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    const glm::vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

// Squared distance from p to the box.
float pointBox2(const glm::vec3& p, const WorldVolume& box) {
    const glm::vec3 local = glm::transpose(box.axes) * (p - box.a);
    const glm::vec3 outside = glm::max(glm::abs(local) - box.half, glm::vec3(0));
    return glm::dot(outside, outside);
}

bool touchingSphere(const glm::vec3& c, float r, const WorldVolume& v) {
    switch (v.kind) {
        case Kind::Sphere: {
            const glm::vec3 d = c - v.a;
            const float rr = r + v.radius;
            return glm::dot(d, d) <= rr * rr;
        }
        case Kind::Capsule: {
            const float rr = r + v.radius;
            return pointSegment2(c, v.a, v.b) <= rr * rr;
        }
        case Kind::Box:
            return pointBox2(c, v) <= r * r;
    }
    return false;
}

bool touchingGjk(const ColliderProxy& x, const ColliderProxy& y) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(x.shape.get(), y.shape.get(), &simplex, &epa);
    btDiscreteCollisionDetectorInterface::ClosestPointInput in;
    in.m_transformA = x.pose;
    in.m_transformB = y.pose;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    return out.m_hasResult && out.m_distance <= 0;
}

bool touching(const ColliderProxy& x, const ColliderProxy& y) {
    const WorldVolume& a = x.volume;
    const WorldVolume& b = y.volume;
    if (!boundsOverlap(a, b)) return false;
    if (a.kind == Kind::Sphere) return touchingSphere(a.a, a.radius, b);
    if (b.kind == Kind::Sphere) return touchingSphere(b.a, b.radius, a);
    if (a.kind == Kind::Capsule && b.kind == Kind::Capsule) {
        const float rr = a.radius + b.radius;
        return segmentSegment2(a.a, a.b, b.a, b.b) <= rr * rr;
    }
    return touchingGjk(x, y);  // a box with a capsule or a box
}

// Builds the world volume and the matching Bullet shape of a collider.
void place(ColliderProxy& p, const ColliderShape& s, const Transform& t, bool rebuildShape) {
    const glm::vec3 k = glm::abs(p.scale);
    // Most colliders sit at their object's origin: skip the full matrix then.
    glm::vec3 center = s.center == glm::vec3(0) ? t.position() : t.transformPoint(s.center);
    if (!finite(center)) center = glm::vec3(0);  // a runaway body must not poison the trees
    const glm::quat q = t.rotation();
    const glm::mat3 axes = s.kind == Kind::Sphere ? glm::mat3(1) : glm::mat3_cast(q);
    WorldVolume& v = p.volume;
    v.kind = s.kind;
    v.a = v.b = center;
    p.pose = btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(center));
    switch (s.kind) {
        case Kind::Sphere: {
            v.radius = std::max(std::abs(s.size.x) * std::max({k.x, k.y, k.z}), kMinExtent);
            v.lo = center - glm::vec3(v.radius);
            v.hi = center + glm::vec3(v.radius);
            if (rebuildShape) p.shape = std::make_unique<btSphereShape>(v.radius);
            break;
        }
        case Kind::Capsule: {
            const int a = std::clamp(s.axis, 0, 2);
            const float across = std::max(k[(a + 1) % 3], k[(a + 2) % 3]);
            v.radius = std::max(std::abs(s.size.x) * across, kMinExtent);
            const float core = std::max(std::abs(s.size.y) * k[a] - 2 * v.radius, 0.f);
            const glm::vec3 reach = axes[a] * (core / 2);
            p.reach = reach;
            v.a = center - reach;
            v.b = center + reach;
            v.lo = glm::min(v.a, v.b) - glm::vec3(v.radius);
            v.hi = glm::max(v.a, v.b) + glm::vec3(v.radius);
            if (rebuildShape) {
                if (a == 0)
                    p.shape = std::make_unique<btCapsuleShapeX>(v.radius, core);
                else if (a == 2)
                    p.shape = std::make_unique<btCapsuleShapeZ>(v.radius, core);
                else
                    p.shape = std::make_unique<btCapsuleShape>(v.radius, core);
            }
            break;
        }
        case Kind::Box: {
            v.half = glm::max(glm::abs(s.size) * k * 0.5f, glm::vec3(kMinExtent));
            v.axes = axes;
            const glm::vec3 extent = glm::abs(axes[0]) * v.half.x + glm::abs(axes[1]) * v.half.y +
                                     glm::abs(axes[2]) * v.half.z;
            p.reach = extent;
            v.lo = center - extent;
            v.hi = center + extent;
            if (rebuildShape) p.shape = std::make_unique<btBoxShape>(bt(v.half));
            break;
        }
    }
}

// The same as place for a collider whose rotation, scale and fields are those its volume was
// built with: only the centre moves, and every figure comes out as place would make it.
void shift(ColliderProxy& p, const ColliderShape& s, const Transform& t) {
    glm::vec3 center = s.center == glm::vec3(0) ? t.position() : t.transformPoint(s.center);
    if (!finite(center)) center = glm::vec3(0);
    WorldVolume& v = p.volume;
    v.a = v.b = center;
    p.pose.setOrigin(bt(center));
    switch (s.kind) {
        case Kind::Sphere:
            v.lo = center - glm::vec3(v.radius);
            v.hi = center + glm::vec3(v.radius);
            break;
        case Kind::Capsule:
            v.a = center - p.reach;
            v.b = center + p.reach;
            v.lo = glm::min(v.a, v.b) - glm::vec3(v.radius);
            v.hi = glm::max(v.a, v.b) + glm::vec3(v.radius);
            break;
        case Kind::Box:
            v.lo = center - p.reach;
            v.hi = center + p.reach;
            break;
    }
}

struct Gather : btDbvt::ICollide {
    std::vector<ColliderProxy*>& out;
    explicit Gather(std::vector<ColliderProxy*>& o) : out(o) {}
    void Process(const btDbvtNode* leaf) override {
        out.push_back(static_cast<ColliderProxy*>(leaf->data));
    }
};

// Tests each pair of leaves the tree walk meets, keeping those that touch.
struct PairGather : btDbvt::ICollide {
    std::vector<std::pair<Collider*, Collider*>>& out;
    explicit PairGather(std::vector<std::pair<Collider*, Collider*>>& o) : out(o) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        const auto* x = static_cast<const ColliderProxy*>(a->data);
        const auto* y = static_cast<const ColliderProxy*>(b->data);
        if (touching(*x, *y)) out.emplace_back(x->owner, y->owner);
    }
};

// Tests one trigger against each solid leaf its box meets, the solid first as in the tree walk.
struct TriggerGather : btDbvt::ICollide {
    std::vector<std::pair<Collider*, Collider*>>& out;
    const ColliderProxy* trigger = nullptr;
    explicit TriggerGather(std::vector<std::pair<Collider*, Collider*>>& o) : out(o) {}
    void Process(const btDbvtNode* leaf) override {
        const auto* solid = static_cast<const ColliderProxy*>(leaf->data);
        if (touching(*solid, *trigger)) out.emplace_back(solid->owner, trigger->owner);
    }
};

// Takes p out of a list it keeps its place in (`at`), the last entry filling the gap.
void leaveList(std::vector<ColliderProxy*>& list, ColliderProxy& p, int ColliderProxy::*at) {
    ColliderProxy* last = list.back();
    list[static_cast<std::size_t>(p.*at)] = last;
    last->*at = p.*at;
    list.pop_back();
    p.*at = -1;
}

}  // namespace

CollisionScene::CollisionScene() = default;

CollisionScene::~CollisionScene() = default;

void CollisionScene::add(Collider& c) {
    if (!c.proxy_) c.proxy_ = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *c.proxy_;
    // A pooled object comes back often: its shape is kept unless its fields or scale changed.
    p.stale = true;
    p.contacts = 0;
    p.transform = &c.transform();
    p.owner = &c;
    p.entry = static_cast<int>(entries_.size());
    entries_.push_back({&c, &p, p.transform, &c.gameObject(), 0, {}, -1, false, false, false});
    sync(entries_.back());
    p.lastCenter = p.volume.a;
}

void CollisionScene::mirror(const ColliderProxy& p) {
    Entry& e = entries_[static_cast<std::size_t>(p.entry)];
    e.version = p.version;
    e.local = p.local;
    e.bucket = p.bucket;
    e.trigger = p.trigger;
    e.settled = (p.leaf || p.parkedAt >= 0 || p.looseAt >= 0) && !p.stale;
    e.parked = p.parkedAt >= 0;
}

void CollisionScene::reorder() {
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& x, const Entry& y) { return x.collider < y.collider; });
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_[i].proxy->entry = static_cast<int>(i);
}

btDbvt& CollisionScene::treeOf(const ColliderProxy& p) {
    Bucket& b = buckets_[static_cast<std::size_t>(p.bucket)];
    return p.trigger ? b.triggers : b.solids;
}

void CollisionScene::insert(ColliderProxy& p, Collider& c) {
    p.trigger = c.isTrigger;
    p.bucket = bucketOf(c.gameObject().layer());
    if (p.trigger && !((treedTriggers_ >> p.bucket) & 1u)) {
        auto& list = loose_[static_cast<std::size_t>(p.bucket)];
        p.looseAt = static_cast<int>(list.size());
        list.push_back(&p);
        return;
    }
    insertLeaf(p);
}

void CollisionScene::insertLeaf(ColliderProxy& p) {
    btDbvtVolume bounds = boundsOf(p.volume);
    bounds.Expand(btVector3(kLeafMargin, kLeafMargin, kLeafMargin));
    p.leaf = treeOf(p).insert(bounds, &p);
    p.fat = bounds;
}

void CollisionScene::removeLeaf(ColliderProxy& p) {
    if (!p.leaf) return;
    treeOf(p).remove(p.leaf);
    p.leaf = nullptr;
}

void CollisionScene::remove(Collider& c) {
    if (!c.proxy_) return;
    ColliderProxy& p = *c.proxy_;
    unpark(p);
    unloose(p);
    removeLeaf(p);
    if (p.entry < 0) return;
    entries_[static_cast<std::size_t>(p.entry)] = entries_.back();
    entries_[static_cast<std::size_t>(p.entry)].proxy->entry = p.entry;
    entries_.pop_back();
    p.entry = -1;
}

void CollisionScene::planStep(const Sees& sees) {
    settleTriggerTrees(sees);
    std::uint64_t needed = 0;
    for (int a = 0; a < kBuckets; ++a)
        if (buckets_[static_cast<std::size_t>(a)].triggers.m_root ||
            !loose_[static_cast<std::size_t>(a)].empty())
            needed |= sees[static_cast<std::size_t>(a)];
    walkedSolids_ = needed;
}

void CollisionScene::settleTriggerTrees(const Sees& sees) {
    std::uint64_t held = 0, seen = 0;
    for (int a = 0; a < kBuckets; ++a) {
        const auto i = static_cast<std::size_t>(a);
        if (buckets_[i].triggers.m_root || !loose_[i].empty()) {
            held |= 1ull << a;
            seen |= sees[i];
        }
    }
    const std::uint64_t gained = seen & ~treedTriggers_ & held;
    const std::uint64_t lost = treedTriggers_ & ~seen & held;
    treedTriggers_ = seen;
    for (int a = 0; a < kBuckets; ++a) {
        if (!((gained >> a) & 1u)) continue;
        auto& list = loose_[static_cast<std::size_t>(a)];
        while (!list.empty()) {
            ColliderProxy& p = *list.back();
            unloose(p);
            insertLeaf(p);
        }
    }
    if (!lost) return;
    for (Entry& e : entries_) {
        ColliderProxy& p = *e.proxy;
        if (!p.leaf || !p.trigger || !((lost >> p.bucket) & 1u)) continue;
        removeLeaf(p);
        auto& list = loose_[static_cast<std::size_t>(p.bucket)];
        p.looseAt = static_cast<int>(list.size());
        list.push_back(&p);
    }
}

void CollisionScene::unloose(ColliderProxy& p) {
    if (p.looseAt >= 0)
        leaveList(loose_[static_cast<std::size_t>(p.bucket)], p, &ColliderProxy::looseAt);
}

void CollisionScene::syncAll() {
    for (Entry& e : entries_) sync(e);
}

void CollisionScene::sync(Entry& e) {
    const std::uint64_t version = e.transform->worldVersion();
    Collider& c = *e.collider;
    const ColliderShape local = c.shape();
    const int bucket = bucketOf(e.object->layer());
    if (e.settled && c.isTrigger == e.trigger && bucket == e.bucket && version == e.version &&
        local == e.local)
        return;
    ColliderProxy& p = *e.proxy;
    // A solid that changed on a layer no trigger looks at this step leaves its tree until a walk
    // or a query reads that tree: shots' bodies, say, fly without re-entering a tree nobody
    // reads, and leaves left where they were would pile up into a deep, useless tree.
    if (!c.isTrigger && !((walkedSolids_ >> bucket) & 1u)) {
        if (!(e.parked && e.bucket == bucket)) park(p, bucket);  // else it stays as it is
        return;
    }
    syncNow(c, version, local, bucket);
}

void CollisionScene::park(ColliderProxy& p, int bucket) {
    if (p.leaf) {
        treeOf(p).remove(p.leaf);
        p.leaf = nullptr;
    }
    unloose(p);
    if (p.parkedAt >= 0 && p.bucket != bucket) unpark(p);
    p.trigger = false;
    p.bucket = bucket;
    if (p.parkedAt >= 0) return mirror(p);
    auto& list = parked_[static_cast<std::size_t>(bucket)];
    p.parkedAt = static_cast<int>(list.size());
    list.push_back(&p);
    mirror(p);
}

void CollisionScene::unpark(ColliderProxy& p) {
    if (p.parkedAt >= 0)
        leaveList(parked_[static_cast<std::size_t>(p.bucket)], p, &ColliderProxy::parkedAt);
}

void CollisionScene::catchUp(int bucket) {
    auto& list = parked_[static_cast<std::size_t>(bucket)];
    while (!list.empty()) syncNow(*list.back()->owner);  // each leaves the list
}

void CollisionScene::syncNow(Collider& c) {
    const ColliderProxy& p = *c.proxy_;
    syncNow(c, p.transform->worldVersion(), c.shape(), bucketOf(c.gameObject().layer()));
}

void CollisionScene::syncNow(Collider& c, std::uint64_t version, const ColliderShape& local,
                             int bucket) {
    ColliderProxy& p = *c.proxy_;
    Entry& e = entries_[static_cast<std::size_t>(p.entry)];
    const Transform& t = *p.transform;
    unpark(p);
    // Nothing but the place changed, and the leaf stays in its tree: the entry needs only the
    // new version.
    bool quiet =
        !p.stale && (p.leaf || p.looseAt >= 0) && c.isTrigger == p.trigger && bucket == p.bucket;

    // Most moves change the position alone: the volume then follows without being rebuilt. (The
    // entry's copy of the fields is the proxy's, on a line the walk has read already.)
    const std::uint64_t turns = t.worldTurnVersion();
    if (turns == p.turns && local == e.local) {
        shift(p, local, t);
    } else {
        quiet = false;
        const glm::vec3 scale = t.lossyScale();
        const bool rebuild = !p.shape || !(local == p.local) || scale != p.scale;
        p.local = local;
        p.scale = scale;
        p.turns = turns;
        place(p, local, t, rebuild);
    }
    p.version = version;
    p.stale = false;

    // A collider that turned trigger or changed layer moves to the trees it now belongs in.
    if ((p.leaf || p.looseAt >= 0) && (c.isTrigger != p.trigger || bucket != p.bucket)) {
        removeLeaf(p);
        unloose(p);
    }
    if (!p.leaf && p.looseAt < 0) {
        insert(p, c);
    } else if (p.leaf) {
        // Leaves reach ahead by the last move, so that a steady mover re-enters its tree only
        // now and then; a jump (a respawn) is not taken for a motion.
        btDbvtVolume bounds = boundsOf(p.volume);
        if (!p.fat.Contain(bounds)) {
            glm::vec3 move = p.volume.a - p.lastCenter;
            const bool jumped = glm::dot(move, move) > kMaxLeafLead * kMaxLeafLead;
            if (jumped) move = glm::vec3(0);
            btDbvt& tree = treeOf(p);
            tree.m_lkhd = jumped || p.trigger ? -1 : kLocalReinsertLevels;
            const float lead = p.trigger ? kTriggerLeadMoves : kSolidLeadMoves;
            tree.update(p.leaf, bounds, bt(move * lead), kLeafMargin);
            p.fat = p.leaf->volume;
        }
    }
    p.lastCenter = p.volume.a;
    if (quiet)
        e.version = version;
    else
        mirror(p);
}

void CollisionScene::query(const btDbvt& tree, const glm::vec3& lo, const glm::vec3& hi) {
    candidates_.clear();
    Gather gather(candidates_);
    tree.collideTVNoStackAlloc(tree.m_root, btDbvtVolume::FromMM(bt(lo), bt(hi)), stack_, gather);
}

void CollisionScene::detect(const Sees& sees, std::vector<std::pair<Collider*, Collider*>>& out) {
    out.clear();
    settleTriggerTrees(sees);  // a sync may have brought triggers to a new layer
    for (Bucket& b : buckets_) {
        if (b.solids.m_root) b.solids.optimizeIncremental(1 + b.solids.m_leaves / 100);
        if (b.triggers.m_root) b.triggers.optimizeIncremental(1 + b.triggers.m_leaves / 100);
    }
    // Tree against tree visits each pair of nodes once, where one query per trigger would walk
    // the other tree from its root every time. Triggers against triggers: each pair of buckets
    // once, the bucket with itself included.
    PairGather gather(out);
    TriggerGather each(out);
    for (int a = 0; a < kBuckets; ++a) {
        const auto& loose = loose_[static_cast<std::size_t>(a)];
        if (loose.empty()) continue;
        const std::uint64_t seen = sees[static_cast<std::size_t>(a)];
        for (int b = 0; b < kBuckets; ++b) {
            if (!((seen >> b) & 1u)) continue;
            catchUp(b);
            const btDbvt& solids = buckets_[static_cast<std::size_t>(b)].solids;
            if (!solids.m_root) continue;
            for (const ColliderProxy* p : loose) {
                each.trigger = p;
                solids.collideTVNoStackAlloc(solids.m_root, boundsOf(p->volume), stack_, each);
            }
        }
    }
    for (int a = 0; a < kBuckets; ++a) {
        btDbvt& triggers = buckets_[static_cast<std::size_t>(a)].triggers;
        if (!triggers.m_root) continue;
        const std::uint64_t seen = sees[static_cast<std::size_t>(a)];
        for (int b = 0; b < kBuckets; ++b) {
            if (!((seen >> b) & 1u)) continue;
            catchUp(b);
            Bucket& other = buckets_[static_cast<std::size_t>(b)];
            if (other.solids.m_root)
                triggers.collideTTpersistentStack(other.solids.m_root, triggers.m_root, gather);
            if (b >= a && other.triggers.m_root)
                triggers.collideTTpersistentStack(triggers.m_root, other.triggers.m_root, gather);
        }
    }
}

void CollisionScene::overlapSphere(const glm::vec3& center, float radius, bool triggers,
                                   std::vector<Collider*>& out) {
    out.clear();
    if (!(radius >= 0) || !finite(center)) return;
    const glm::vec3 lo = center - glm::vec3(radius), hi = center + glm::vec3(radius);
    WorldVolume probe;
    probe.lo = lo;
    probe.hi = hi;
    auto test = [&](const btDbvt& tree) {
        query(tree, lo, hi);
        for (const ColliderProxy* c : candidates_) {
            const WorldVolume& v = c->volume;
            if (boundsOverlap(probe, v) && touchingSphere(center, radius, v))
                out.push_back(c->owner);
        }
    };
    for (int b = 0; b < kBuckets; ++b) catchUp(b);
    for (std::size_t b = 0; b < buckets_.size(); ++b) {
        if (buckets_[b].solids.m_root) test(buckets_[b].solids);
        if (!triggers) continue;
        if (buckets_[b].triggers.m_root) test(buckets_[b].triggers);
        for (const ColliderProxy* c : loose_[b])
            if (boundsOverlap(probe, c->volume) && touchingSphere(center, radius, c->volume))
                out.push_back(c->owner);
    }
}

}  // namespace engine
