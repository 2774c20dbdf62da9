// The physics system: one step per fixed step of game time, after every FixedUpdate.
//
// Each step, in this order:
//   1. dynamic bodies integrate (gravity, pending forces, drag) and move their transforms;
//   2. colliders whose transform or fields changed are brought up to date;
//   3. overlaps are detected (Bullet's AABB trees, then exact tests of the volumes);
//   4. trigger calls are made, pair by pair.
//
// Which pairs report: two enabled colliders that overlap, at least one a trigger and at least one
// with a Rigidbody (kinematic counts), not on the same body or object, on layers that see each
// other (setLayerCollision; every layer sees every layer unless the layers file says otherwise).
//
// Order of the trigger calls within a step: pairs in ascending order of (earlier collider's
// creation order, later collider's creation order), whatever the call (Enter, Stay or Exit);
// within a pair, the earlier-created collider's object hears first, then the other's; within an
// object, its components in component order. The receivers are the enabled components of an
// active object that is not being destroyed. `other` is always the collider of the other side.
//
// Changes made by the handlers take effect at once, and later calls of the step check them:
//   - once an object or collider is being destroyed (destroy() called), no further Enter or Stay
//     involves it and its components hear nothing more; an Exit still reaches the other side;
//   - a collider disabled, deactivated or destroyed leaves every contact it had: the other side
//     hears OnTriggerExit as it goes off (for a destruction, when that is carried out at the end
//     of the frame), its own side too when only the collider was disabled; a side that never
//     heard Enter hears no Exit;
//   - objects created during the calls take part from the next step.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/handle.h"
#include "engine/system.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;
class CollisionScene;

class PhysicsWorld final : public System {
  public:
    static constexpr FrameSlot kSlot = FrameSlot::Physics;
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void physicsStep(float dt) override;

    // Every enabled collider overlapping the sphere, each once, in creation order. Triggers count
    // when queriesHitTriggers() is on. Colliders moved since the last step are seen where they
    // are now.
    std::vector<Handle<Collider>> OverlapSphere(const glm::vec3& center, float radius);

    // Whether overlap queries find trigger colliders (on by default).
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }

    // Which layers can pair: symmetric, every layer sees every layer until told otherwise. An
    // object whose layer is outside 0 to 31 pairs with every layer; setting such a layer does
    // nothing.
    static constexpr int kLayerCount = 32;
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;
    // Back to every layer seeing every layer.
    void resetLayerCollisions();

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& g) { gravity_ = g; }

    // Steps run so far, and the pairs in contact after the last one (tests, the driver, benches).
    std::uint64_t stepCount() const { return steps_; }
    std::size_t contactCount() const { return contacts_.size(); }

  private:
    friend class Collider;
    friend class Rigidbody;

    // A contact's colliders are registered: removing a collider erases its contacts first, so
    // the plain pointers here are always valid.
    struct Contact {
        std::uint64_t keyA, keyB;  // creation orders, keyA < keyB
        Collider *a, *b;
        bool toldA = false, toldB = false;  // that side's Enter has been (or is being) delivered
    };
    enum class Call { Enter, Stay, Exit };
    // Enter and Stay stand for a contact: valid while it exists. An Exit's contact is gone, so it
    // holds handles to see whether its colliders still are.
    struct Event {
        Call call;
        std::uint64_t keyA, keyB;
        Collider *a, *b;
        Handle<Collider> ha, hb;                  // Exit only
        bool sideA = true, sideB = true;          // Exit: only the sides that heard Enter
        mutable std::uint64_t checkedAt = ~0ull;  // removals_ when the contact was last found
    };
    struct Found {
        std::uint64_t keyA, keyB;
        Collider *a, *b;
    };

    void addCollider(Collider& c);
    // Leaves every contact of `c` (telling the other sides) and takes it out of detection.
    void removeCollider(Collider& c, bool tellContacts);
    // A registered collider's fields changed.
    void colliderChanged(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    // Whether the integration can pass the body by: kinematic, with no push left to clear.
    static bool still(const Rigidbody& b);
    // Moves a registered body to the side of bodies_ that its state calls for: when it joins,
    // and when it turns kinematic or dynamic.
    void placeBody(Rigidbody& b);
    void swapBodies(std::size_t i, std::size_t j);
    // The registered body nearest up the collider's hierarchy that is not being destroyed.
    Rigidbody* bodyFor(const Collider& c) const;
    // The first registered body of the object in component order, nullptr when none, found by
    // a walk of its components (when the first of several leaves).
    Rigidbody* registeredBodyOf(const GameObject& object) const;

    void integrate(float dt);
    void syncColliders();
    // The layer matrix in the collision scene's terms.
    std::array<std::uint64_t, kLayerCount + 1> sees() const;
    // This step's overlaps that qualify, sorted like contacts_ (into found_).
    void findOverlaps();
    // Merges last step's contacts with this step's overlaps: the new contact list and the calls
    // to make (events_), no handler run yet.
    void mergeContacts();
    // Makes this step's calls in order; handlers may change anything, and each call checks what
    // still holds.
    void dispatchEvents();
    // Keeps the colliders' count of the contacts that name them.
    static void countContact(Contact& k, int delta);
    bool qualifies(const Collider& a, const Collider& b) const;
    Contact* findContact(std::uint64_t keyA, std::uint64_t keyB);
    void dispatch(const Event& e);
    // Tells the receivers on `self`'s object about `other`, until the event becomes void.
    void tell(Call call, Collider& self, Collider& other, const Event& e);
    bool eventStillValid(const Event& e) const;

    std::unique_ptr<CollisionScene> scene_;
    std::array<std::uint32_t, kLayerCount> layerMasks_;  // bit b of [a]: layers a and b pair
    std::vector<Collider*> colliders_;  // registered, in no particular order (slot = index)
    // Registered bodies (slot = index): those the integration works first, below moving_, then
    // the still ones, so that a crowd of kinematic walkers costs the integration nothing.
    std::vector<Rigidbody*> bodies_;
    // Each body's transform, beside it (same index): the integration reaches it, and asks for
    // the ones ahead, without first waiting on the body's line that names it.
    std::vector<Transform*> bodyTransforms_;
    std::size_t moving_ = 0;
    std::vector<Contact> contacts_;  // sorted by (keyA, keyB)
    // Working lists of the step, kept between steps so that a steady step allocates nothing.
    std::vector<std::pair<Collider*, Collider*>> touching_;
    std::vector<Found> found_;
    std::vector<Contact> next_;
    std::vector<Event> events_;  // this step's calls
    // Contacts a removal takes away, told after they are gone. Removals nest (a handler told of
    // one may remove another collider), each working above the entries of the one around it.
    std::vector<Contact> leaving_;
    std::uint64_t removals_ = 0;  // counts removals from contacts_, to skip re-checks
    glm::vec3 gravity_{0, -9.81f, 0};
    bool queriesHitTriggers_ = true;
    std::uint64_t steps_ = 0;
};

}  // namespace engine
