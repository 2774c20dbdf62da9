// The physics system: body integration, collider upkeep, contact bookkeeping and trigger calls.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <typeinfo>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision_scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/world.h"

namespace engine {

namespace {
constexpr std::uint64_t kReorderSteps = 50;

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Being destroyed: destroy() was called on it or its object, or it is already gone.
bool leaving(const Collider* c) {
    return !c || c->destroyPending();
}
}  // namespace

PhysicsWorld::PhysicsWorld(World& world)
    : System(world), scene_(std::make_unique<CollisionScene>()) {
    resetLayerCollisions();
}

PhysicsWorld::~PhysicsWorld() {
    // The world tears its systems down before its objects: let the components forget us, so
    // that their destructors do not reach into a freed scene.
    for (Collider* c : colliders_) {
        scene_->remove(*c);
        c->physics_ = nullptr;
        c->slot_ = -1;
    }
    for (Rigidbody* b : bodies_) {
        b->physics_ = nullptr;
        b->slot_ = -1;
        GameObject& object = b->gameObject();
        object.bodyCount_ = 0;
        object.body_ = nullptr;
    }
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::addCollider(Collider& c) {
    if (c.physics_) return;
    c.physics_ = this;
    c.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    scene_->add(c);
}

void PhysicsWorld::removeCollider(Collider& c, bool tellContacts) {
    if (c.physics_ != this) return;
    scene_->remove(c);
    Collider* last = colliders_.back();
    colliders_[static_cast<std::size_t>(c.slot_)] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    c.physics_ = nullptr;
    c.slot_ = -1;

    // Take the contacts out first, so that a handler below finds the collider already gone. Most
    // colliders leave with no contact at all: they skip the walk over every contact.
    ++removals_;
    if (c.contacts_ == 0) return;
    const std::size_t base = leaving_.size();
    const std::uint64_t key = c.creationOrder();
    std::erase_if(contacts_, [&](Contact& k) {
        if (k.keyA != key && k.keyB != key) return false;
        countContact(k, -1);
        if (k.toldA || k.toldB) leaving_.push_back(k);
        return true;
    });
    c.contacts_ = 0;
    // Walked by index: a nested removal appends above `end` and takes its entries back off.
    const std::size_t end = leaving_.size();
    if (tellContacts)
        for (std::size_t i = base; i < end; ++i) {
            const Contact k = leaving_[i];
            Event e{Call::Exit, k.keyA, k.keyB, k.a, k.b, k.a, k.b, k.toldA, k.toldB};
            dispatch(e);
        }
    leaving_.resize(base);
}

void PhysicsWorld::countContact(Contact& k, int delta) {
    k.a->contacts_ += delta;
    k.b->contacts_ += delta;
}

void PhysicsWorld::addBody(Rigidbody& b) {
    if (b.physics_) return;
    b.physics_ = this;
    b.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    bodyTransforms_.push_back(&b.transform());
    placeBody(b);
    GameObject& object = b.gameObject();
    ++object.bodyCount_;
    // Components stand in an object in the order they were made.
    if (!object.body_ || b.creationOrder() < object.body_->creationOrder()) object.body_ = &b;
}

bool PhysicsWorld::still(const Rigidbody& b) {
    // A push left from before the body turned kinematic is cleared at the next step.
    return b.isKinematic_ && b.pendingAcceleration_ == glm::vec3(0);
}

void PhysicsWorld::placeBody(Rigidbody& b) {
    const auto slot = static_cast<std::size_t>(b.slot_);
    const bool moving = slot < moving_;
    if (moving != still(b)) return;  // on its side already
    // It crosses the edge between the two sides, which moves by one towards it.
    swapBodies(slot, moving ? --moving_ : moving_++);
}

void PhysicsWorld::swapBodies(std::size_t i, std::size_t j) {
    std::swap(bodies_[i], bodies_[j]);
    std::swap(bodyTransforms_[i], bodyTransforms_[j]);
    bodies_[i]->slot_ = static_cast<int>(i);
    bodies_[j]->slot_ = static_cast<int>(j);
}

void PhysicsWorld::removeBody(Rigidbody& b) {
    if (b.physics_ != this) return;
    // Over to the still side first, then off its end.
    if (static_cast<std::size_t>(b.slot_) < moving_)
        swapBodies(static_cast<std::size_t>(b.slot_), --moving_);
    swapBodies(static_cast<std::size_t>(b.slot_), bodies_.size() - 1);
    bodies_.pop_back();
    bodyTransforms_.pop_back();
    b.physics_ = nullptr;
    b.slot_ = -1;
    GameObject& object = b.gameObject();
    if (--object.bodyCount_ == 0)
        object.body_ = nullptr;
    else if (object.body_ == &b)
        object.body_ = registeredBodyOf(object);
}

Rigidbody* PhysicsWorld::registeredBodyOf(const GameObject& object) const {
    // Rigidbody is final, so its type is asked for by name, where a cast would climb every
    // other component's bases first.
    static_assert(std::is_final_v<Rigidbody>);
    for (const auto& component : object.components()) {
        Component* c = component.get();
        if (typeid(*c) == typeid(Rigidbody))
            if (auto* body = static_cast<Rigidbody*>(c); body->physics_ == this) return body;
    }
    return nullptr;
}

Rigidbody* PhysicsWorld::bodyFor(const Collider& c) const {
    // Each object holds its first registered body, kept as bodies come and go: a step's pairs
    // and a pooled object going on and off walk no components for it.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody* body = t->gameObject().body_)
            if (!body->destroyPending()) return body;
    return nullptr;
}

// ---------------------------------------------------------------- layers

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return;
    auto& a = layerMasks_[static_cast<std::size_t>(layerA)];
    auto& b = layerMasks_[static_cast<std::size_t>(layerB)];
    const std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    a = collide ? a | bitB : a & ~bitB;
    b = collide ? b | bitA : b & ~bitA;
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return true;
    return (layerMasks_[static_cast<std::size_t>(layerA)] >> layerB) & 1u;
}

void PhysicsWorld::resetLayerCollisions() {
    layerMasks_.fill(~0u);
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::physicsStep(float dt) {
    ++steps_;
    integrate(dt);
    scene_->planStep(sees());
    syncColliders();
    findOverlaps();
    mergeContacts();
    dispatchEvents();
}

static_assert(CollisionScene::kBuckets == PhysicsWorld::kLayerCount + 1);

CollisionScene::Sees PhysicsWorld::sees() const {
    CollisionScene::Sees sees{};
    constexpr std::uint64_t outOfRange = 1ull << (CollisionScene::kBuckets - 1);
    for (int a = 0; a < kLayerCount; ++a)
        sees[static_cast<std::size_t>(a)] = layerMasks_[static_cast<std::size_t>(a)] | outOfRange;
    sees[CollisionScene::kBuckets - 1] = ~0ull;
    return sees;
}

void PhysicsWorld::findOverlaps() {
    scene_->detect(sees(), touching_);
    found_.clear();
    for (auto [a, b] : touching_) {
        if (a->creationOrder() > b->creationOrder()) std::swap(a, b);
        if (qualifies(*a, *b)) found_.push_back({a->creationOrder(), b->creationOrder(), a, b});
    }
    std::sort(found_.begin(), found_.end(), [](const Found& x, const Found& y) {
        return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
    });
}

void PhysicsWorld::mergeContacts() {
    auto less = [](const auto& x, const auto& y) {
        return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
    };
    // A pair with a collider being destroyed keeps its state without calls: its Exit comes when
    // the destruction is carried out.
    next_.clear();
    events_.clear();
    std::size_t i = 0, j = 0;
    while (i < contacts_.size() || j < found_.size()) {
        const bool takeOld =
            j == found_.size() || (i < contacts_.size() && !less(found_[j], contacts_[i]));
        const bool takeNew =
            i == contacts_.size() || (j < found_.size() && !less(contacts_[i], found_[j]));
        if (takeOld && takeNew) {  // still touching
            Contact& k = contacts_[i];
            next_.push_back(k);
            if (!leaving(k.a) && !leaving(k.b))
                events_.push_back({k.toldA && k.toldB ? Call::Stay : Call::Enter,
                                   k.keyA,
                                   k.keyB,
                                   k.a,
                                   k.b,
                                   {},
                                   {}});
            ++i, ++j;
        } else if (takeOld) {  // no longer touching
            Contact& k = contacts_[i];
            if (leaving(k.a) || leaving(k.b)) {
                next_.push_back(k);
            } else {
                countContact(k, -1);
                if (k.toldA || k.toldB)  // a side that never heard Enter hears no Exit
                    events_.push_back(
                        {Call::Exit, k.keyA, k.keyB, k.a, k.b, k.a, k.b, k.toldA, k.toldB});
            }
            ++i;
        } else {  // new
            const Found& f = found_[j];
            if (!leaving(f.a) && !leaving(f.b)) {
                next_.push_back({f.keyA, f.keyB, f.a, f.b});
                countContact(next_.back(), +1);
                events_.push_back({Call::Enter, f.keyA, f.keyB, f.a, f.b, {}, {}});
            }
            ++j;
        }
    }
    contacts_.swap(next_);
    for (Event& e : events_)
        if (e.call != Call::Exit) e.checkedAt = removals_;  // each stands in contacts_ now
}

void PhysicsWorld::dispatchEvents() {
    // Handlers may run a nested step's worth of changes (disable, destroy, create); the list is
    // walked by index and each call checks what still holds. It is taken out while it runs and
    // put back after, so that its storage serves the next step too.
    std::vector<Event> events = std::move(events_);
    for (const Event& e : events) dispatch(e);
    events.clear();
    events_ = std::move(events);
}

void PhysicsWorld::integrate(float dt) {
    // As in the collider walk: the bodies and transforms of a few slots ahead are asked for
    // while this one is worked on (the body's fields after the component's, which the step
    // reads and writes, and the transform's). Only the moving side is walked.
    constexpr std::size_t kAhead = 8;
    // Held in locals: the stores into bodies and transforms below could, for all the compiler
    // knows, change the lists, which it would then read again for every body.
    Rigidbody* const* bodies = bodies_.data();
    Transform* const* transforms = bodyTransforms_.data();
    std::size_t moving = moving_;
    for (std::size_t i = 0; i < moving;) {
        if (i + kAhead < moving) {
            const auto* next = reinterpret_cast<const char*>(bodies[i + kAhead]);
            __builtin_prefetch(next + sizeof(Component));
            __builtin_prefetch(next + sizeof(Component) + 48);
            __builtin_prefetch(reinterpret_cast<const char*>(transforms[i + kAhead]) +
                               sizeof(Component));
        }
        Rigidbody* b = bodies[i];
        const glm::vec3 push = b->pendingAcceleration_;
        // Cleared whatever it held: a push adds to a sum that starts at +0, so it is never -0,
        // and storing +0 over a zero push changes no bit.
        b->pendingAcceleration_ = glm::vec3(0);
        if (b->isKinematic_) {
            // Its push is gone: over to the still side; the body swapped in is worked next.
            moving_ = --moving;
            swapBodies(i, moving);
            continue;
        }
        Transform& t = *transforms[i];
        ++i;
        glm::vec3 v = b->velocity + push * dt;
        if (b->useGravity) v += gravity_ * dt;
        if (b->drag > 0) v *= 1.f / (1.f + b->drag * dt);
        if (!finite(v)) {
            world().log().errorf("{}: the body's velocity is not finite; it is stopped",
                                 b->gameObject().name());
            v = glm::vec3(0);
        }
        b->velocity = v;
        if (v != glm::vec3(0)) t.translate(v * dt);
    }
}

void PhysicsWorld::syncColliders() {
    // Pooled colliders come and go in any order; walking them in the order they lie in memory
    // lets the processor fetch ahead, where a shuffled walk waits on memory at every collider.
    // The list has no other order to keep.
    if (steps_ % kReorderSteps == 1) {
        scene_->reorder();
        // Only the moving bodies are walked; the still ones' order is never read.
        std::sort(bodies_.begin(), bodies_.begin() + static_cast<std::ptrdiff_t>(moving_),
                  std::less<Rigidbody*>());
        for (std::size_t i = 0; i < moving_; ++i) {
            bodies_[i]->slot_ = static_cast<int>(i);
            bodyTransforms_[i] = &bodies_[i]->transform();
        }
    }
    scene_->syncAll(world().layerChanges());
}

void PhysicsWorld::colliderChanged(Collider& c) {
    scene_->changed(c);
}

bool PhysicsWorld::qualifies(const Collider& a, const Collider& b) const {
    if (!a.isTrigger() && !b.isTrigger()) return false;
    if (&a.gameObject() == &b.gameObject()) return false;
    Rigidbody* ra = bodyFor(a);
    Rigidbody* rb = bodyFor(b);
    if (!ra && !rb) return false;
    return ra != rb;  // two parts of one body do not touch each other
}

PhysicsWorld::Contact* PhysicsWorld::findContact(std::uint64_t keyA, std::uint64_t keyB) {
    auto it =
        std::lower_bound(contacts_.begin(), contacts_.end(), std::pair{keyA, keyB},
                         [](const Contact& k, const std::pair<std::uint64_t, std::uint64_t>& p) {
                             return k.keyA != p.first ? k.keyA < p.first : k.keyB < p.second;
                         });
    if (it == contacts_.end() || it->keyA != keyA || it->keyB != keyB) return nullptr;
    return &*it;
}

bool PhysicsWorld::eventStillValid(const Event& e) const {
    if (e.call == Call::Exit) return e.ha && e.hb;  // gone: its removal told the other side
    if (e.checkedAt != removals_) {
        if (!const_cast<PhysicsWorld*>(this)->findContact(e.keyA, e.keyB)) return false;
        e.checkedAt = removals_;
    }
    return !leaving(e.a) && !leaving(e.b);
}

void PhysicsWorld::dispatch(const Event& e) {
    for (int side = 0; side < 2; ++side) {
        if (!eventStillValid(e)) return;
        if (e.call == Call::Enter) {
            Contact* k = findContact(e.keyA, e.keyB);
            bool& told = side == 0 ? k->toldA : k->toldB;
            if (told) continue;
            told = true;  // before the call: an Exit raised inside it must reach this side
        } else if (!(side == 0 ? e.sideA : e.sideB)) {
            continue;
        }
        if (side == 0)
            tell(e.call, *e.a, *e.b, e);
        else
            tell(e.call, *e.b, *e.a, e);
    }
}

void PhysicsWorld::tell(Call call, Collider& self, Collider& other, const Event& e) {
    GameObject& object = self.gameObject();
    // Components added by a handler hear from the next call on. The list only grows during a
    // frame; it shrinks only if a handler loads a scene at once, and the checks below then stop
    // at the first call that would reach something gone.
    const std::size_t n = object.components().size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!eventStillValid(e)) return;  // both colliders, and so this object, still alive
        if (!object.activeInHierarchy() || object.destroyPending()) return;
        const auto& components = object.components();
        if (i >= components.size()) return;
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled() || c->destroyPending()) continue;
        try {
            switch (call) {
                case Call::Enter:
                    c->OnTriggerEnter(other);
                    break;
                case Call::Stay:
                    c->OnTriggerStay(other);
                    break;
                case Call::Exit:
                    c->OnTriggerExit(other);
                    break;
            }
        } catch (const std::exception& ex) {
            static constexpr const char* names[] = {"OnTriggerEnter", "OnTriggerStay",
                                                    "OnTriggerExit"};
            world().log().errorf("exception in {}.{}: {}", object.name(),
                                 names[static_cast<int>(call)], ex.what());
        }
    }
}

// ---------------------------------------------------------------- queries

std::vector<Handle<Collider>> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius) {
    syncColliders();
    std::vector<Collider*> hits;
    scene_->overlapSphere(center, radius, queriesHitTriggers_, hits);
    std::sort(hits.begin(), hits.end(), [](const Collider* a, const Collider* b) {
        return a->creationOrder() < b->creationOrder();
    });
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    return {hits.begin(), hits.end()};
}

}  // namespace engine
