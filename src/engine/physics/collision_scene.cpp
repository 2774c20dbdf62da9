// The Bullet side of the physics system: volumes from collider fields, the AABB trees of each
// layer, exact overlap tests and queries.
#include "engine/physics/collision_scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeinfo>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/transform.h"

namespace engine {

namespace {

using Kind = ColliderShape::Kind;

// Bullet misbehaves with degenerate shapes; a collider scaled to nothing is kept a speck.
constexpr float kMinExtent = 1e-4f;
// Tree leaves are kept this much larger than their volume all round, so that a small jitter does
// not send a leaf back into its tree. Steady movers are covered by the lead below; in a crowd
// every bit of margin is more leaves met by every query.
constexpr float kLeafMargin = 0.02f;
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
// Tree optimisation passes a step: one for so many leaves.
constexpr int kSolidLeavesPerPass = 400;
constexpr int kTriggerLeavesPerPass = 100;
// How far up a moved solid leaf looks for an ancestor that holds its new box before it re-enters
// the tree instead.
constexpr int kRefitLevels = 3;

// Each component's size without its sign. glm::abs picks x or -x by a compare, which GCC lays
// out as a branch per component, and the signs of a crowd's places are anyone's guess; clearing
// the sign bit takes no branch. (It differs from glm::abs only for -0 and NaN, which the stay
// box's comparisons cannot tell apart.)
glm::vec3 magnitude(const glm::vec3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

btDbvtVolume boundsOf(const WorldVolume& v) {
    return btDbvtVolume::FromMM(bt(v.lo()), bt(v.hi()));
}

bool boundsOverlap(const glm::vec3& xlo, const glm::vec3& xhi, const glm::vec3& ylo,
                   const glm::vec3& yhi) {
    return xlo.x <= yhi.x && ylo.x <= xhi.x && xlo.y <= yhi.y && ylo.y <= xhi.y && xlo.z <= yhi.z &&
           ylo.z <= xhi.z;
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
float pointBox2(const glm::vec3& p, const glm::vec3& center, const ColliderProxy& box) {
    const glm::vec3 local = glm::transpose(box.axes) * (p - center);
    const glm::vec3 outside = glm::max(glm::abs(local) - box.half, glm::vec3(0));
    return glm::dot(outside, outside);
}

// Only a box reads its proxy (through `proxyOf`, called for boxes alone): the volume is all the
// others need.
template <class ProxyOf>
bool touchingSphere(const glm::vec3& c, float r, const WorldVolume& v, ProxyOf&& proxyOf) {
    switch (v.kind) {
        case Kind::Sphere: {
            const glm::vec3 d = c - v.center;
            const float rr = r + v.radius;
            return glm::dot(d, d) <= rr * rr;
        }
        case Kind::Capsule: {
            const float rr = r + v.radius;
            return pointSegment2(c, v.capA(), v.capB()) <= rr * rr;
        }
        case Kind::Box:
            return pointBox2(c, v.center, proxyOf()) <= r * r;
    }
    return false;
}

btTransform poseOf(const WorldVolume& v, const ColliderProxy& p) {
    const glm::quat& q = p.rotation;
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(v.center));
}

bool touchingGjk(const WorldVolume& xv, const ColliderProxy& x, const WorldVolume& yv,
                 const ColliderProxy& y) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(x.shape.get(), y.shape.get(), &simplex, &epa);
    btDiscreteCollisionDetectorInterface::ClosestPointInput in;
    in.m_transformA = poseOf(xv, x);
    in.m_transformB = poseOf(yv, y);
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    return out.m_hasResult && out.m_distance <= 0;
}

// Builds the world volume of a collider, its box's axes and, when asked, its Bullet shape.
void place(WorldVolume& v, ColliderProxy& p, const ColliderShape& s, const Transform& t,
           bool rebuildShape) {
    const glm::vec3 k = glm::abs(p.scale);
    // Most colliders sit at their object's origin: skip the full matrix then.
    glm::vec3 center = s.center == glm::vec3(0) ? t.position() : t.transformPoint(s.center);
    if (!finite(center)) center = glm::vec3(0);  // a runaway body must not poison the trees
    const glm::quat q = t.rotation();
    const glm::mat3 axes = s.kind == Kind::Sphere ? glm::mat3(1) : glm::mat3_cast(q);
    v.kind = s.kind;
    v.center = center;
    v.reach = glm::vec3(0);
    p.rotation = q;
    switch (s.kind) {
        case Kind::Sphere: {
            v.radius = std::max(std::abs(s.size.x) * std::max({k.x, k.y, k.z}), kMinExtent);
            if (rebuildShape) p.shape = std::make_unique<btSphereShape>(v.radius);
            break;
        }
        case Kind::Capsule: {
            const int a = std::clamp(s.axis, 0, 2);
            const float across = std::max(k[(a + 1) % 3], k[(a + 2) % 3]);
            v.radius = std::max(std::abs(s.size.x) * across, kMinExtent);
            const float core = std::max(std::abs(s.size.y) * k[a] - 2 * v.radius, 0.f);
            v.reach = axes[a] * (core / 2);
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
            p.half = glm::max(glm::abs(s.size) * k * 0.5f, glm::vec3(kMinExtent));
            p.axes = axes;
            v.reach = glm::abs(axes[0]) * p.half.x + glm::abs(axes[1]) * p.half.y +
                      glm::abs(axes[2]) * p.half.z;
            if (rebuildShape) p.shape = std::make_unique<btBoxShape>(bt(p.half));
            break;
        }
    }
}

// Where the volume's centre now is, for a collider whose rotation, scale and fields are those its
// volume was built with, before the check against figures past float's range.
[[gnu::always_inline]] inline glm::vec3 movedCenter(bool centred, const ColliderShape& s,
                                                    const Transform& t) {
    return centred ? t.position() : t.transformPoint(s.center);
}

// The same as place for such a collider: only the centre moves, and every figure comes out as
// place would make it.
[[gnu::always_inline]] inline void shift(WorldVolume& v, bool centred, const ColliderShape& s,
                                         const Transform& t) {
    const glm::vec3 center = movedCenter(centred, s, t);
    v.center = finite(center) ? center : glm::vec3(0);
}

// The pair test of two entries, given by index, with their registrations.
template <class Registration>
bool touching(const Registration* entries, const WorldVolume* volumes, int x, int y) {
    const WorldVolume& a = volumes[x];
    const WorldVolume& b = volumes[y];
    if (!boundsOverlap(a.lo(), a.hi(), b.lo(), b.hi())) return false;
    auto proxyOf = [entries](int i) -> const ColliderProxy& { return *entries[i].proxy; };
    if (a.kind == Kind::Sphere)
        return touchingSphere(a.center, a.radius, b,
                              [&]() -> const ColliderProxy& { return proxyOf(y); });
    if (b.kind == Kind::Sphere)
        return touchingSphere(b.center, b.radius, a,
                              [&]() -> const ColliderProxy& { return proxyOf(x); });
    if (a.kind == Kind::Capsule && b.kind == Kind::Capsule) {
        const float rr = a.radius + b.radius;
        return segmentSegment2(a.capA(), a.capB(), b.capA(), b.capB()) <= rr * rr;
    }
    return touchingGjk(a, proxyOf(x), b, proxyOf(y));  // a box with a capsule or a box
}

// Gives a leaf a new box where it stands, when an ancestor a few levels up holds that box
// already: the nodes below that ancestor are fitted to their children again, and nothing else of
// the tree changes. A crowd walking the same way keeps its neighbours, so its leaves rarely need
// a new place, and taking one out and putting it back walks the tree far more.
bool refitInPlace(btDbvtNode* leaf, const btDbvtVolume& box) {
    btDbvtNode* holder = leaf->parent;
    for (int up = 0; holder && !holder->volume.Contain(box); ++up) {
        if (up == kRefitLevels) return false;
        holder = holder->parent;
    }
    if (!holder) return false;
    leaf->volume = box;
    for (btDbvtNode* n = leaf->parent; n != holder; n = n->parent)
        Merge(n->childs[0]->volume, n->childs[1]->volume, n->volume);
    return true;
}

// Tree leaves name their entries by index.
struct Gather final : btDbvt::ICollide {
    std::vector<int>& out;
    explicit Gather(std::vector<int>& o) : out(o) {}
    void Process(const btDbvtNode* leaf) override { out.push_back(leaf->dataAsInt); }
};

// Tests each pair of leaves the tree walk meets, keeping those that touch.
template <class Registration>
struct PairGather : btDbvt::ICollide {
    std::vector<std::pair<Collider*, Collider*>>& out;
    const Registration* entries;
    const WorldVolume* volumes;
    PairGather(std::vector<std::pair<Collider*, Collider*>>& o, const Registration* e,
               const WorldVolume* v)
        : out(o), entries(e), volumes(v) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        const int x = a->dataAsInt, y = b->dataAsInt;
        if (touching(entries, volumes, x, y))
            out.emplace_back(entries[x].collider, entries[y].collider);
    }
};

// Tests one trigger against each solid leaf its box meets, the solid first as in the tree walk.
template <class Registration>
struct TriggerGather final : btDbvt::ICollide {
    std::vector<std::pair<Collider*, Collider*>>& out;
    const Registration* entries;
    const WorldVolume* volumes;
    int trigger = -1;
    TriggerGather(std::vector<std::pair<Collider*, Collider*>>& o, const Registration* e,
                  const WorldVolume* v)
        : out(o), entries(e), volumes(v) {}
    void Process(const btDbvtNode* leaf) override {
        const int solid = leaf->dataAsInt;
        if (touching(entries, volumes, solid, trigger))
            out.emplace_back(entries[solid].collider, entries[trigger].collider);
    }
};

// Takes the entry at `at` out of a list that holds entries by index, each knowing its place in
// it through `place`; the last entry fills the gap.
template <class Entry>
void leaveList(std::vector<int>& list, std::vector<Entry>& entries, int& at, int Entry::*place) {
    const int last = list.back();
    list[static_cast<std::size_t>(at)] = last;
    entries[static_cast<std::size_t>(last)].*place = at;
    list.pop_back();
    at = -1;
}

}  // namespace

CollisionScene::CollisionScene() = default;

CollisionScene::~CollisionScene() = default;

void CollisionScene::add(Collider& c) {
    if (!c.proxy_) c.proxy_ = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *c.proxy_;
    // A pooled object comes back often: its shape is kept unless its fields or scale changed.
    c.contacts_ = 0;
    c.entry_ = static_cast<int>(entries_.size());
    Entry& e = entries_.emplace_back();
    Registration& r = registrations_.emplace_back();
    volumes_.emplace_back();
    // The reorder's keys grow with the walk, now, rather than at the next reorder: that step
    // may come in a frame that makes nothing.
    if (reorder_.capacity() < entries_.capacity()) reorder_.reserve(entries_.capacity());
    r.collider = &c;
    r.proxy = &p;
    r.object = &c.gameObject();
    e.transform = &c.transform();
    if (typeid(c) == typeid(SphereCollider))
        r.fields = Fields::Sphere;
    else if (typeid(c) == typeid(CapsuleCollider))
        r.fields = Fields::Capsule;
    else if (typeid(c) == typeid(BoxCollider))
        r.fields = Fields::Box;
    syncChanged(e, e.transform->worldVersion(), true);
}

void CollisionScene::renumber(std::size_t i) {
    Entry& e = entries_[i];
    const int at = static_cast<int>(i);
    registrations_[i].collider->entry_ = at;
    if (e.leaf) e.leaf->dataAsInt = at;
    if (e.listAt >= 0) {
        auto& lists = e.trigger ? loose_ : parked_;
        lists[static_cast<std::size_t>(e.bucket)][static_cast<std::size_t>(e.listAt)] = at;
    }
}

void CollisionScene::reorder() {
    const std::size_t n = entries_.size();
    reorder_.resize(n);  // within the capacity add gave it
    // The keys are sorted beside their places: compared through the entries, every comparison
    // would reach into two entries far apart.
    bool inOrder = true;
    for (std::size_t i = 0; i < n; ++i) {
        reorder_[i] = {registrations_[i].collider, static_cast<int>(i)};
        if (i > 0 && std::less<>()(reorder_[i].collider, reorder_[i - 1].collider)) inOrder = false;
    }
    if (inOrder) return;
    std::sort(reorder_.begin(), reorder_.end(), [](const Placing& x, const Placing& y) {
        return std::less<>()(x.collider, y.collider);
    });
    // Slot k takes what stood at reorder_[k].from: the moves follow each cycle of that order in
    // place (entries and volumes together), so no second copy of the walk is ever held. Only
    // the entries that moved are told where they now stand.
    for (std::size_t k = 0; k < n; ++k) {
        if (reorder_[k].from < 0) continue;  // already placed by an earlier cycle
        if (static_cast<std::size_t>(reorder_[k].from) == k) {
            reorder_[k].from = -1;
            continue;
        }
        const Entry entry = entries_[k];
        const Registration registration = registrations_[k];
        const WorldVolume volume = volumes_[k];
        std::size_t to = k;
        for (;;) {
            const auto from = static_cast<std::size_t>(reorder_[to].from);
            reorder_[to].from = -1;
            if (from == k) {
                entries_[to] = entry;
                registrations_[to] = registration;
                volumes_[to] = volume;
                renumber(to);
                break;
            }
            entries_[to] = entries_[from];
            registrations_[to] = registrations_[from];
            volumes_[to] = volumes_[from];
            renumber(to);
            to = from;
        }
    }
}

btDbvt& CollisionScene::treeOf(const Entry& e) {
    Bucket& b = buckets_[static_cast<std::size_t>(e.bucket)];
    return e.trigger ? b.triggers : b.solids;
}

void CollisionScene::insert(Entry& e, Collider& c) {
    e.trigger = c.isTrigger();
    e.bucket = static_cast<std::int8_t>(bucketOf(c.gameObject().layer()));
    if (e.trigger && !((treedTriggers_ >> e.bucket) & 1u)) return makeLoose(e);
    insertLeaf(e);
}

void CollisionScene::insertLeaf(Entry& e) {
    btDbvtVolume bounds = boundsOf(volumeOf(e));
    bounds.Expand(btVector3(kLeafMargin, kLeafMargin, kLeafMargin));
    e.leaf = treeOf(e).insert(bounds, nullptr);
    e.leaf->dataAsInt = indexOf(e);
    settle(e);
}

void CollisionScene::removeLeaf(Entry& e) {
    if (!e.leaf) return;
    treeOf(e).remove(e.leaf);
    e.leaf = nullptr;
}

void CollisionScene::remove(Collider& c) {
    if (c.entry_ < 0) return;
    const auto at = static_cast<std::size_t>(c.entry_);
    Entry& e = entries_[at];
    unpark(e);
    unloose(e);
    removeLeaf(e);
    if (at + 1 != entries_.size()) {
        e = entries_.back();
        registrations_[at] = registrations_.back();
        volumes_[at] = volumes_.back();
        renumber(at);
    }
    entries_.pop_back();
    registrations_.pop_back();
    volumes_.pop_back();
    c.entry_ = -1;
}

void CollisionScene::planStep(const Sees& sees) {
    settleTriggerTrees(sees);
    std::uint64_t needed = 0;
    for (int a = 0; a < kBuckets; ++a)
        if (buckets_[static_cast<std::size_t>(a)].triggers.m_root ||
            !loose_[static_cast<std::size_t>(a)].empty())
            needed |= sees[static_cast<std::size_t>(a)];
    if (needed == walkedSolids_) return;
    walkedSolids_ = needed;
    for (Entry& e : entries_) requick(e);
}

void CollisionScene::requick(Entry& e) {
    e.quick = !e.stale && (e.leaf || loose(e)) && (e.trigger || walked(e.bucket));
    e.idle = parked(e) && !walked(e.bucket);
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
            Entry& e = entries_[static_cast<std::size_t>(list.back())];
            unloose(e);
            insertLeaf(e);
            requick(e);
        }
    }
    if (!lost) return;
    for (Entry& e : entries_) {
        if (!e.leaf || !e.trigger || !((lost >> e.bucket) & 1u)) continue;
        removeLeaf(e);
        makeLoose(e);
        requick(e);
    }
}

void CollisionScene::makeLoose(Entry& e) {
    auto& list = loose_[static_cast<std::size_t>(e.bucket)];
    e.listAt = static_cast<int>(list.size());
    list.push_back(indexOf(e));
}

void CollisionScene::unloose(Entry& e) {
    if (loose(e))
        leaveList(loose_[static_cast<std::size_t>(e.bucket)], entries_, e.listAt, &Entry::listAt);
}

void CollisionScene::changed(Collider& c) {
    if (c.entry_ >= 0) entries_[static_cast<std::size_t>(c.entry_)].changed = true;
}

void CollisionScene::syncAll(std::uint64_t layerChanges) {
    const bool layersMoved = layerChanges != layerChanges_;
    layerChanges_ = layerChanges;
    // The walk's entries and volumes come in one after another, and the processor fetches them
    // ahead on its own (asking for them too measured no faster), but the transforms they name
    // lie apart: asking for those a few entries ahead lets their loads overlap instead of waiting
    // on each in turn (the fields after the component's; a hint only: a line guessed wrong costs
    // one needless fetch). Colliders and objects are read only after a change, so not asked for.
    // The step in which a layer changed, rare, has a loop of its own, so that the usual one
    // keeps its state in registers.
    constexpr std::size_t kAhead = 8;
    const std::size_t n = entries_.size();
    // Leaves that outgrew their boxes move after the walk, all together.
    deferLeaves_ = true;
    if (layersMoved) {
        for (std::size_t i = 0; i < n; ++i)
            syncChanged(entries_[i], entries_[i].transform->worldVersion(), true);
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kAhead < n)
                __builtin_prefetch(reinterpret_cast<const char*>(entries_[i + kAhead].transform) +
                                   sizeof(Component));
            sync(i);
        }
    }
    deferLeaves_ = false;
    // The leaves and their parents lie anywhere in memory: each is asked for a few moves ahead
    // (the leaf first, its parent once the leaf has come in) rather than waited on in turn, and
    // only then is the volume tested against its leaf's box.
    const std::size_t m = leafMoves_.size();
    for (std::size_t k = 0; k < m; ++k) {
        if (k + 8 < m)
            __builtin_prefetch(entries_[static_cast<std::size_t>(leafMoves_[k + 8].entry)].leaf);
        if (k + 4 < m)
            __builtin_prefetch(
                entries_[static_cast<std::size_t>(leafMoves_[k + 4].entry)].leaf->parent);
        Entry& e = entries_[static_cast<std::size_t>(leafMoves_[k].entry)];
        if (!e.leaf->volume.Contain(boundsOf(volumeOf(e)))) moveLeaf(e, leafMoves_[k].move);
    }
    leafMoves_.clear();
}

ColliderShape CollisionScene::fieldsOf(const Registration& r) {
    const Collider& c = *r.collider;
    switch (r.fields) {
        case Fields::Sphere:
            return static_cast<const SphereCollider&>(c).SphereCollider::shape();
        case Fields::Capsule:
            return static_cast<const CapsuleCollider&>(c).CapsuleCollider::shape();
        case Fields::Box:
            return static_cast<const BoxCollider&>(c).BoxCollider::shape();
        case Fields::Virtual:
            break;
    }
    return c.shape();
}

// Kept small enough to sit inside the walk of syncAll: nearly every call ends here. For a step in
// which no layer changed.
[[gnu::always_inline]] inline void CollisionScene::sync(std::size_t i) {
    Entry& e = entries_[i];
    const Transform& t = *e.transform;
    if (!e.changed) {
        // A solid kept out of a tree nobody reads: where it is does not matter until a walk or a
        // query reads that tree, and catching up then reads it afresh.
        if (e.idle) return;
        if (e.quick) {
            // The step's usual case, a walker or a shot in its tree or kept loose, still looked
            // at: it stood still, or it moved without turning and its volume and leaf follow, as
            // syncNow would make them.
            const std::uint64_t version = t.worldVersion();
            if (version == e.version) return;
            if (t.worldTurnVersion() == e.turns) {
                e.version = version;
                // movedCenter, written out: through it GCC 12 lays this walk out worse (about 10
                // more instructions an entry, measured).
                const glm::vec3 c =
                    e.centred ? t.position() : t.transformPoint(registrations_[i].local.center);
                // A centre inside the stay box is within float's range: the box is empty for
                // figures past it, and no comparison holds for a NaN.
                const bool stays = c.x >= e.stayLo.x && c.y >= e.stayLo.y && c.z >= e.stayLo.z &&
                                   c.x <= e.stayHi.x && c.y <= e.stayHi.y && c.z <= e.stayHi.z;
                WorldVolume& v = volumes_[i];
                const glm::vec3 was = v.center;
                if (stays) {
                    v.center = c;
                } else {
                    v.center = finite(c) ? c : glm::vec3(0);
                    follow(e, v, was);
                }
                return;
            }
        }
    }
    syncChanged(e, t.worldVersion(), false);
}

[[gnu::noinline]] void CollisionScene::syncChanged(Entry& e, std::uint64_t version,
                                                   bool layersMoved) {
    Registration& r = registrationOf(e);
    const bool held = e.leaf || e.listAt >= 0;
    // The collider's fields are read only once it told of a change, its object's layer only
    // once some layer changed: what the entry holds is what they were.
    const bool fresh = e.changed;
    const ColliderShape local = fresh ? fieldsOf(r) : r.local;
    const bool trigger = fresh ? r.collider->isTrigger() : static_cast<bool>(e.trigger);
    const int bucket = held && !layersMoved ? e.bucket : bucketOf(r.object->layer());
    if (held && !e.stale && trigger == e.trigger && bucket == e.bucket && version == e.version &&
        (!fresh || local == r.local)) {
        e.changed = false;
        return;
    }
    // A solid that changed on a layer no trigger looks at this step leaves its tree until a walk
    // or a query reads that tree: shots' bodies, say, fly without re-entering a tree nobody
    // reads, and leaves left where they were would pile up into a deep, useless tree.
    if (!trigger && !walked(bucket)) {
        if (fresh) {
            // Kept as what to build the volume from when the tree is read again.
            r.local = local;
            e.centred = local.center == glm::vec3(0);
            e.stale = true;
            e.changed = false;
        }
        if (!(parked(e) && e.bucket == bucket)) park(e, bucket);  // else it stays as is
        requick(e);
        return;
    }
    syncNow(e, version, local, trigger, bucket);
}

void CollisionScene::park(Entry& e, int bucket) {
    removeLeaf(e);
    unloose(e);
    if (parked(e) && e.bucket != bucket) unpark(e);
    e.trigger = false;
    e.bucket = static_cast<std::int8_t>(bucket);
    if (parked(e)) return;
    auto& list = parked_[static_cast<std::size_t>(bucket)];
    e.listAt = static_cast<int>(list.size());
    list.push_back(indexOf(e));
}

void CollisionScene::unpark(Entry& e) {
    if (parked(e))
        leaveList(parked_[static_cast<std::size_t>(e.bucket)], entries_, e.listAt, &Entry::listAt);
}

void CollisionScene::catchUp(int bucket) {
    auto& list = parked_[static_cast<std::size_t>(bucket)];
    // each leaves the list
    while (!list.empty()) syncNow(entries_[static_cast<std::size_t>(list.back())]);
}

void CollisionScene::syncNow(Entry& e) {
    const Registration& r = registrationOf(e);
    syncNow(e, e.transform->worldVersion(), fieldsOf(r), r.collider->isTrigger(),
            bucketOf(r.object->layer()));
}

void CollisionScene::syncNow(Entry& e, std::uint64_t version, const ColliderShape& local,
                             bool trigger, int bucket) {
    Registration& r = registrationOf(e);
    const Transform& t = *e.transform;
    WorldVolume& v = volumeOf(e);
    const glm::vec3 was = v.center;
    unpark(e);

    // Most moves change the position alone: the volume then follows without being rebuilt.
    const std::uint64_t turns = t.worldTurnVersion();
    if (!e.stale && turns == e.turns && local == r.local) {
        shift(v, e.centred, local, t);
    } else {
        ColliderProxy& p = *r.proxy;
        const glm::vec3 scale = t.lossyScale();
        const bool rebuild = !p.shape || !(local == p.local) || scale != p.scale;
        p.local = local;
        p.scale = scale;
        r.local = local;
        e.centred = local.center == glm::vec3(0);
        e.turns = turns;
        place(v, p, local, t, rebuild);
    }
    e.version = version;
    e.stale = false;
    e.changed = false;

    // A collider that turned trigger or changed layer moves to the trees it now belongs in.
    if ((e.leaf || loose(e)) && (trigger != e.trigger || bucket != e.bucket)) {
        removeLeaf(e);
        unloose(e);
    }
    if (!e.leaf && !loose(e)) {
        insert(e, *r.collider);
    } else {
        follow(e, v, was);
        if (e.leaf) settle(e);  // the volume may have a new reach
    }
    requick(e);
}

[[gnu::always_inline]] inline void CollisionScene::follow(Entry& e, const WorldVolume& v,
                                                          glm::vec3 was) {
    // Leaves reach ahead by the last move, so that a steady mover re-enters its tree only now
    // and then; a jump (a respawn) is not taken for a motion. In the step's walk, whether the
    // leaf's box still holds the volume is asked after the walk, with the leaf fetched ahead.
    if (!e.leaf) return;
    const glm::vec3 move = v.center - was;
    if (deferLeaves_)
        leafMoves_.push_back({indexOf(e), move});
    else if (!e.leaf->volume.Contain(boundsOf(v)))
        moveLeaf(e, move);
}

void CollisionScene::moveLeaf(Entry& e, glm::vec3 move) {
    btDbvtVolume bounds = boundsOf(volumeOf(e));
    const bool jumped = glm::dot(move, move) > kMaxLeafLead * kMaxLeafLead;
    if (jumped) move = glm::vec3(0);
    const float lead = e.trigger ? kTriggerLeadMoves : kSolidLeadMoves;
    btDbvtVolume fat = bounds;
    fat.Expand(btVector3(kLeafMargin, kLeafMargin, kLeafMargin));
    fat.SignedExpand(bt(move * lead));
    if (jumped || e.trigger || !refitInPlace(e.leaf, fat)) {
        btDbvt& tree = treeOf(e);
        tree.m_lkhd = jumped || e.trigger ? -1 : kLocalReinsertLevels;
        tree.update(e.leaf, bounds, bt(move * lead), kLeafMargin);
    }
    settle(e);
}

void CollisionScene::settle(Entry& e) {
    // The volume reaches below and above its centre by what it does now, whatever the centre, as
    // long as it only moves; the stay box keeps that reach inside the leaf's box, less a slack
    // that outweighs the rounding of every figure here and of the volume's own bounds (a few
    // units in the last place of the largest of them), so that a centre inside it is sure to
    // pass the exact test. Figures past float's range leave it empty.
    const WorldVolume& v = volumeOf(e);
    const glm::vec3 c = v.center, lo = v.lo(), hi = v.hi();
    const btDbvtVolume& box = e.leaf->volume;
    const glm::vec3 boxLo(box.Mins().x(), box.Mins().y(), box.Mins().z());
    const glm::vec3 boxHi(box.Maxs().x(), box.Maxs().y(), box.Maxs().z());
    const glm::vec3 below = c - lo, above = hi - c;
    const glm::vec3 slack =
        (magnitude(boxLo) + magnitude(boxHi) + magnitude(c) + below + above) * (1.f / (1 << 20));
    e.stayLo = boxLo + below + slack;
    e.stayHi = boxHi - above - slack;
}

template <class Visit>
void CollisionScene::walkTree(const btDbvtNode* root, const btDbvtVolume& box, Visit& visit) {
    std::vector<const btDbvtNode*>& stack = walkStack_;
    if (stack.size() < 64) stack.resize(64);
    if (!Intersect(root->volume, box)) return;
    std::size_t top = 0;
    stack[top++] = root;
    while (top > 0) {
        const btDbvtNode* n = stack[--top];
        if (n->isleaf()) {
            visit.Process(n);  // the visitor's own, not through Bullet's table
            continue;
        }
        if (top + 2 > stack.size()) stack.resize(stack.size() * 2);
        for (const btDbvtNode* child : n->childs)
            if (Intersect(child->volume, box)) stack[top++] = child;
    }
}

void CollisionScene::query(const btDbvt& tree, const glm::vec3& lo, const glm::vec3& hi) {
    candidates_.clear();
    Gather gather(candidates_);
    if (tree.m_root) walkTree(tree.m_root, btDbvtVolume::FromMM(bt(lo), bt(hi)), gather);
}

void CollisionScene::detect(const Sees& sees, std::vector<std::pair<Collider*, Collider*>>& out) {
    out.clear();
    settleTriggerTrees(sees);  // a sync may have brought triggers to a new layer
    // Each pass of Bullet's optimiser puts one leaf back from the root. Solid leaves that moved
    // mostly keep their places (a crowd keeps its neighbours), so their trees need fewer passes
    // than those of triggers, which fly past everything.
    for (Bucket& b : buckets_) {
        if (b.solids.m_root)
            b.solids.optimizeIncremental(1 + b.solids.m_leaves / kSolidLeavesPerPass);
        if (b.triggers.m_root)
            b.triggers.optimizeIncremental(1 + b.triggers.m_leaves / kTriggerLeavesPerPass);
    }
    // Tree against tree visits each pair of nodes once, where one query per trigger would walk
    // the other tree from its root every time. Triggers against triggers: each pair of buckets
    // once, the bucket with itself included. (Catching up adds no entry: the walks below may
    // hold on to the array.)
    PairGather<Registration> gather(out, registrations_.data(), volumes_.data());
    TriggerGather<Registration> each(out, registrations_.data(), volumes_.data());
    for (int a = 0; a < kBuckets; ++a) {
        const auto& loose = loose_[static_cast<std::size_t>(a)];
        if (loose.empty()) continue;
        const std::uint64_t seen = sees[static_cast<std::size_t>(a)];
        for (int b = 0; b < kBuckets; ++b) {
            if (!((seen >> b) & 1u)) continue;
            catchUp(b);
            const btDbvt& solids = buckets_[static_cast<std::size_t>(b)].solids;
            if (!solids.m_root) continue;
            for (std::size_t k = 0; k < loose.size(); ++k) {
                // Loose triggers lie anywhere in the walk: the next ones are asked for ahead.
                if (k + 4 < loose.size())
                    __builtin_prefetch(&volumes_[static_cast<std::size_t>(loose[k + 4])]);
                each.trigger = loose[k];
                walkTree(solids.m_root, boundsOf(volumes_[static_cast<std::size_t>(loose[k])]),
                         each);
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
    auto test = [&](int i) {
        const WorldVolume& v = volumes_[static_cast<std::size_t>(i)];
        const Registration& r = registrations_[static_cast<std::size_t>(i)];
        if (boundsOverlap(lo, hi, v.lo(), v.hi()) &&
            touchingSphere(center, radius, v, [&]() -> const ColliderProxy& { return *r.proxy; }))
            out.push_back(r.collider);
    };
    for (int b = 0; b < kBuckets; ++b) catchUp(b);
    for (std::size_t b = 0; b < buckets_.size(); ++b) {
        auto treeTest = [&](const btDbvt& tree) {
            query(tree, lo, hi);
            for (const int i : candidates_) test(i);
        };
        if (buckets_[b].solids.m_root) treeTest(buckets_[b].solids);
        if (!triggers) continue;
        if (buckets_[b].triggers.m_root) treeTest(buckets_[b].triggers);
        for (const int i : loose_[b]) test(i);
    }
}

}  // namespace engine
