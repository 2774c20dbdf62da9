// The Bullet side of the physics system: shapes from collider fields, overlap detection, queries.
#include "engine/physics/collision_scene.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/game_object.h"
#include "engine/transform.h"

namespace engine {

namespace {

// Filter groups. Two non-triggers are never paired in the broadphase: the engine has no solid
// collisions, and a dense lane of walkers would otherwise fill the pair cache for nothing.
constexpr int kSolid = 1;
constexpr int kTrigger = 2;
constexpr int kQuery = 4;

// Bullet misbehaves with degenerate shapes; a collider scaled to nothing is kept a speck.
constexpr float kMinExtent = 1e-4f;

btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

std::unique_ptr<btConvexShape> makeShape(const ColliderShape& s, const glm::vec3& lossyScale) {
    const glm::vec3 k = glm::abs(lossyScale);
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: {
            float r = std::abs(s.size.x) * std::max({k.x, k.y, k.z});
            return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
        }
        case ColliderShape::Kind::Box: {
            glm::vec3 half = glm::max(glm::abs(s.size) * k * 0.5f, glm::vec3(kMinExtent));
            return std::make_unique<btBoxShape>(bt(half));
        }
        case ColliderShape::Kind::Capsule: {
            int a = std::clamp(s.axis, 0, 2);
            float across = std::max(k[(a + 1) % 3], k[(a + 2) % 3]);
            float r = std::max(std::abs(s.size.x) * across, kMinExtent);
            float h = std::abs(s.size.y) * k[a];
            float core = std::max(h - 2 * r, 0.f);  // distance between the cap centres
            if (a == 0) return std::make_unique<btCapsuleShapeX>(r, core);
            if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, core);
            return std::make_unique<btCapsuleShape>(r, core);
        }
    }
    return nullptr;
}

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

CollisionScene::CollisionScene()
    : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {
    // AABBs are refreshed by sync() for the colliders that moved, not for all each step.
    world_.setForceUpdateAllAabbs(false);
}

CollisionScene::~CollisionScene() = default;

void CollisionScene::add(Collider& c) {
    if (!c.proxy_) c.proxy_ = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *c.proxy_;
    p.object.setUserPointer(&c);
    p.object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    p.object.setActivationState(DISABLE_DEACTIVATION);
    p.version = 0;  // forces a full rebuild
    p.shape.reset();
    sync(c);
}

void CollisionScene::insert(ColliderProxy& p, Collider& c) {
    p.trigger = c.isTrigger;
    int group = p.trigger ? kTrigger : kSolid;
    int mask = p.trigger ? (kSolid | kTrigger | kQuery) : (kTrigger | kQuery);
    world_.addCollisionObject(&p.object, group, mask);
    p.inWorld = true;
}

void CollisionScene::remove(Collider& c) {
    if (!c.proxy_ || !c.proxy_->inWorld) return;
    world_.removeCollisionObject(&c.proxy_->object);
    c.proxy_->inWorld = false;
}

void CollisionScene::sync(Collider& c) {
    ColliderProxy& p = *c.proxy_;
    const Transform& t = c.transform();
    const std::uint64_t version = t.worldVersion();
    const ColliderShape local = c.shape();
    if (version == p.version && local == p.local && c.isTrigger == p.trigger && p.inWorld) return;

    const glm::vec3 scale = t.lossyScale();
    if (!p.shape || !(local == p.local) || scale != p.scale) {
        auto shape = makeShape(local, scale);
        p.object.setCollisionShape(shape.get());
        // Cached pair algorithms may hold on to the old shape's sizes: start them afresh.
        if (p.inWorld && p.object.getBroadphaseHandle())
            broadphase_.getOverlappingPairCache()->cleanProxyFromPairs(
                p.object.getBroadphaseHandle(), &dispatcher_);
        p.shape = std::move(shape);
        p.local = local;
        p.scale = scale;
    }
    glm::vec3 origin = t.transformPoint(local.center);
    if (!finite(origin)) origin = glm::vec3(0);  // a runaway body must not poison the broadphase
    const glm::quat q = t.rotation();
    p.object.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(origin)));
    p.version = version;

    if (p.inWorld && c.isTrigger != p.trigger) remove(c);
    if (!p.inWorld)
        insert(p, c);  // computes the AABB itself
    else
        world_.updateSingleAabb(&p.object);
}

void CollisionScene::detect(std::vector<std::pair<Collider*, Collider*>>& out) {
    out.clear();
    // Start every manifold empty, so that the points read below are this step's exact ones and
    // not points kept from earlier steps and only estimated since.
    for (int i = 0, n = dispatcher_.getNumManifolds(); i < n; ++i)
        dispatcher_.getManifoldByIndexInternal(i)->clearManifold();
    broadphase_.calculateOverlappingPairs(&dispatcher_);
    dispatcher_.dispatchAllCollisionPairs(broadphase_.getOverlappingPairCache(),
                                          world_.getDispatchInfo(), &dispatcher_);
    for (int i = 0, n = dispatcher_.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            if (m->getContactPoint(k).getDistance() <= 0) {
                out.emplace_back(static_cast<Collider*>(m->getBody0()->getUserPointer()),
                                 static_cast<Collider*>(m->getBody1()->getUserPointer()));
                break;
            }
        }
    }
}

namespace {
struct Collect : btCollisionWorld::ContactResultCallback {
    std::vector<Collider*>& out;
    const btCollisionObject* probe;
    explicit Collect(std::vector<Collider*>& o, const btCollisionObject* p) : out(o), probe(p) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* hit =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        out.push_back(static_cast<Collider*>(hit->getUserPointer()));
        return 0;
    }
};
}  // namespace

void CollisionScene::overlapSphere(const glm::vec3& center, float radius, bool triggers,
                                   std::vector<Collider*>& out) {
    out.clear();
    if (!(radius >= 0) || !finite(center)) return;
    btSphereShape shape(std::max(radius, kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    Collect collect(out, &probe);
    collect.m_collisionFilterGroup = kQuery;
    collect.m_collisionFilterMask = kSolid | (triggers ? kTrigger : 0);
    world_.contactTest(&probe, collect);
}

}  // namespace engine
