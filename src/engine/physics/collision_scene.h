// The Bullet side of the physics system (private to src/engine/physics): the colliders' volumes
// in Bullet's dynamic AABB trees, two per layer (triggers and the others), each leaf updated in
// place as its collider moves, and the exact overlap tests (closed forms for spheres and capsules,
// Bullet's GJK for boxes). Only the trees of layers that see each other are walked against each
// other, so pairs that could never raise an event are never made. Nothing here promises anything
// to the game; the physics world decides what the overlaps mean.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/collider.h"

namespace engine {

// A collider's volume in world space, as far as the step's walk and the overlap tests of spheres
// and capsules read it. Boxes keep their axes in their proxy. Kept small and apart from the rest
// of a collider's entry: the pair tests read the volumes of whatever the tree walks meet, in no
// order, and a dense array of them stays in cache where the entries would not.
struct WorldVolume {
    glm::vec3 center{0};  // capsule: halfway between its cap centres
    float radius = 0;     // sphere and capsule
    glm::vec3 reach{0};   // capsule: half its core along its axis; box: half its bounds
    ColliderShape::Kind kind = ColliderShape::Kind::Sphere;
    glm::vec3 capA() const { return center - reach; }
    glm::vec3 capB() const { return center + reach; }
    // The exact bounds.
    glm::vec3 lo() const {
        switch (kind) {
            case ColliderShape::Kind::Capsule:
                return glm::min(capA(), capB()) - glm::vec3(radius);
            case ColliderShape::Kind::Box:
                return center - reach;
            case ColliderShape::Kind::Sphere:
                break;
        }
        return center - glm::vec3(radius);
    }
    glm::vec3 hi() const {
        switch (kind) {
            case ColliderShape::Kind::Capsule:
                return glm::max(capA(), capB()) + glm::vec3(radius);
            case ColliderShape::Kind::Box:
                return center + reach;
            case ColliderShape::Kind::Sphere:
                break;
        }
        return center + glm::vec3(radius);
    }
};

// What a registered collider keeps apart from the step's walk: its Bullet shape and what it was
// built from (kept while the collider is away, so that a pooled one comes back without a new
// shape) and a box's axes.
struct ColliderProxy {
    glm::quat rotation{1, 0, 0, 0};        // the world rotation the volume was built with
    glm::vec3 half{0};                     // box half extents along its axes
    glm::mat3 axes{1};                     // box orientation (columns are its axes)
    std::unique_ptr<btConvexShape> shape;  // for the GJK tests of boxes
    ColliderShape local;                   // the fields the shape was built from
    glm::vec3 scale{1};                    // the lossy scale it was built with
};

class CollisionScene {
  public:
    // One bucket per layer, and a last one for objects whose layer is out of range (they see,
    // and are seen by, every layer).
    static constexpr int kBuckets = 33;
    // Bit b of sees[a]: buckets a and b pair. Symmetric.
    using Sees = std::array<std::uint64_t, kBuckets>;
    static int bucketOf(int layer) {
        return layer >= 0 && layer < kBuckets - 1 ? layer : kBuckets - 1;
    }

    CollisionScene();
    ~CollisionScene();
    CollisionScene(const CollisionScene&) = delete;
    CollisionScene& operator=(const CollisionScene&) = delete;

    void add(Collider& c);
    void remove(Collider& c);
    // Which solid trees this step's walk reads (those seen by a layer holding triggers), so that
    // sync can leave the others be, and which layers' triggers another layer's triggers see, so
    // that only those keep a trigger tree; before the step's syncs.
    void planStep(const Sees& sees);
    // Brings every volume up to date with its collider's transform and fields; cheap for those
    // where nothing changed. A solid whose tree the step does not read is taken out of it
    // instead, and put back up to date when a walk or a query reads that tree. The objects'
    // layers are read again only when the world's count of layer changes moved, and a
    // collider's fields only after it told of a change.
    void syncAll(std::uint64_t layerChanges);
    // A collider's fields changed: its volume is built again at the next sync.
    void changed(Collider& c);
    // Lays the walk out in the order the colliders lie in memory: pooled colliders come and go
    // in any order, and a walk in memory order lets the processor fetch ahead.
    void reorder();

    // Every pair of colliders whose volumes overlap (touching counts) with at least one trigger,
    // on layers that see each other, each once, in no particular order.
    void detect(const Sees& sees, std::vector<std::pair<Collider*, Collider*>>& out);
    // Every collider overlapping the sphere, each once, in no particular order.
    void overlapSphere(const glm::vec3& center, float radius, bool triggers,
                       std::vector<Collider*>& out);

  private:
    // Where a collider's fields are read from: told apart once, so that the walk reads the
    // fields of the kinds it knows without going through the collider's virtual table.
    enum class Fields : std::uint8_t { Virtual, Sphere, Capsule, Box };
    // One registered collider as the per-step walk reads and writes it, one line of 64 bytes in
    // an array walked in order: the entries come in side by side, and the transforms they name
    // are fetched ahead rather than one after another. At a few thousand colliders the walk is
    // bound by the bytes it reads, so what only a change needs is kept apart, in a registration
    // at the same index (and the volume in a third array). Tree leaves, parked and loose lists
    // name entries by index.
    struct alignas(64) Entry {
        const Transform* transform = nullptr;
        std::uint64_t version = 0;  // the transform's world version last applied
        // The transform's world turn version the volume was built with.
        std::uint64_t turns = 0;
        btDbvtNode* leaf = nullptr;  // in the tree of its kind and bucket
        // The centres at which the volume surely lies inside its leaf's box, so that a step's
        // stay inside it reads no node (a centre outside is tested on the leaf's box itself).
        glm::vec3 stayLo{1};
        glm::vec3 stayHi{0};
        // Out of its tree: its place in its bucket's parked list (a solid) or loose list (a
        // trigger, kept out of trees).
        int listAt = -1;
        std::int8_t bucket = -1;  // the layer whose trees or lists hold it
        bool changed : 1 = true;  // the collider's fields and trigger flag are to be read again
        bool stale : 1 = true;    // rebuild the volume at the next sync, whatever it compares
        bool trigger : 1 = false;
        bool centred : 1 = true;  // the fields' center is the origin: the volume's is the object's
        // What the walk needs to know first, worked out by requick whenever what decides them
        // changes, so that the usual entry is told apart by one byte: the step's usual case
        // holds (in a tree or loose, not stale, and looked at: a trigger, or a solid in a tree a
        // walk reads), or the entry has nothing to do (parked in a bucket no walk reads).
        bool quick : 1 = false;
        bool idle : 1 = false;
    };
    static_assert(sizeof(Entry) == 64);
    // What an entry was made for and built from, read only after a change.
    struct Registration {
        Collider* collider = nullptr;
        ColliderProxy* proxy = nullptr;
        const GameObject* object = nullptr;
        ColliderShape local;  // the fields the volume was built from
        Fields fields = Fields::Virtual;
    };
    static bool parked(const Entry& e) { return e.listAt >= 0 && !e.trigger; }
    static bool loose(const Entry& e) { return e.listAt >= 0 && e.trigger; }
    struct Bucket {
        btDbvt solids;
        btDbvt triggers;
    };
    void insert(Entry& e, Collider& c);
    void insertLeaf(Entry& e);  // into the tree of its kind and bucket
    void removeLeaf(Entry& e);
    // Brings the entry at `i` up to date in a step in which no layer changed.
    void sync(std::size_t i);
    // The rest of sync, for an entry that did more than stand still or move, and the whole of it
    // when a layer changed or the entry is new: `version` is its transform's world version.
    void syncChanged(Entry& e, std::uint64_t version, bool layersMoved);
    static ColliderShape fieldsOf(const Registration& r);
    void syncNow(Entry& e);
    // The same, with what sync already read of the collider.
    void syncNow(Entry& e, std::uint64_t version, const ColliderShape& local, bool trigger,
                 int bucket);
    // After its volume moved from `was`: the leaf, if it outgrew its box, moves too (now, or after
    // the walk).
    void follow(Entry& e, const WorldVolume& v, glm::vec3 was);
    // Gives a leaf that outgrew its box a new one reaching ahead by `move`: in place when it can,
    // else a new place in its tree.
    void moveLeaf(Entry& e, glm::vec3 move);
    // Works out the entry's quick and idle bits from what decides them.
    void requick(Entry& e);
    // Works out the entry's stay box from its leaf's box and its volume's reach.
    void settle(Entry& e);
    // Whether this step's walk reads the bucket's solid tree.
    bool walked(int bucket) const { return (walkedSolids_ >> bucket) & 1u; }
    int indexOf(const Entry& e) const { return static_cast<int>(&e - entries_.data()); }
    WorldVolume& volumeOf(const Entry& e) { return volumes_[static_cast<std::size_t>(indexOf(e))]; }
    Registration& registrationOf(const Entry& e) {
        return registrations_[static_cast<std::size_t>(indexOf(e))];
    }
    // Tells whatever names the entry by index where it now stands.
    void renumber(std::size_t i);
    void park(Entry& e, int bucket);
    void unpark(Entry& e);
    void unloose(Entry& e);
    void makeLoose(Entry& e);
    // Gives a trigger tree to the buckets whose triggers some triggers see, and takes it from
    // the others: their triggers, kept loose, each ask the solid trees they see on their own.
    void settleTriggerTrees(const Sees& sees);
    // Puts every parked solid of the bucket back into its tree, up to date.
    void catchUp(int bucket);
    btDbvt& treeOf(const Entry& e);
    void query(const btDbvt& tree, const glm::vec3& lo, const glm::vec3& hi);
    // Tells `visit` of each leaf under root whose box meets `box`, in no particular order.
    template <class Visit>
    void walkTree(const btDbvtNode* root, const btDbvtVolume& box, Visit& visit);

    std::array<Bucket, kBuckets> buckets_;
    std::vector<Entry> entries_;
    std::vector<Registration> registrations_;  // each entry's, at the entry's index
    std::vector<WorldVolume> volumes_;         // likewise
    // Solids taken out of trees no walk reads, per bucket, to be put back when one does.
    std::array<std::vector<int>, kBuckets> parked_;
    // Triggers of buckets without a trigger tree, per bucket. Their volumes are kept up to date.
    std::array<std::vector<int>, kBuckets> loose_;
    std::uint64_t layerChanges_ = ~0ull;        // the world's count at the last syncAll
    std::uint64_t treedTriggers_ = ~0ull;       // buckets whose triggers are kept in a tree
    std::uint64_t walkedSolids_ = ~0ull;        // until planned, every tree is kept up to date
    std::vector<const btDbvtNode*> walkStack_;  // reused by the tree walks
    std::vector<int> candidates_;               // likewise, by the queries
    // Leaves that may have to move once the step's walk is done, with the move each made.
    struct LeafMove {
        int entry;
        glm::vec3 move;
    };
    std::vector<LeafMove> leafMoves_;
    bool deferLeaves_ = false;
    // Likewise, for reorder: each entry's collider and the place it stood at.
    struct Placing {
        const Collider* collider;
        int from;
    };
    std::vector<Placing> reorder_;
};

}  // namespace engine
