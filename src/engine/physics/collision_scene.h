// The Bullet side of the physics system (private to src/engine/physics): one collision object
// per registered collider, overlap detection and sphere queries. Nothing here promises anything
// to the game; the physics world decides what the overlaps mean.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/vec3.hpp>

#include "engine/physics/collider.h"

namespace engine {

// Bullet state of one registered collider.
struct ColliderProxy {
    btCollisionObject object;
    std::unique_ptr<btConvexShape> shape;
    ColliderShape local;        // the fields the shape was built from
    glm::vec3 scale{1};         // the lossy scale it was built with
    std::uint64_t version = 0;  // the transform's world version last applied
    bool trigger = false;
    bool inWorld = false;
};

class CollisionScene {
  public:
    CollisionScene();
    ~CollisionScene();
    CollisionScene(const CollisionScene&) = delete;
    CollisionScene& operator=(const CollisionScene&) = delete;

    void add(Collider& c);
    void remove(Collider& c);
    // Brings the collision object up to date with the collider's transform and fields; cheap
    // when nothing changed.
    void sync(Collider& c);

    // Every pair of colliders whose volumes overlap (touching counts), each once, in no order.
    // Pairs of two non-triggers are never found.
    void detect(std::vector<std::pair<Collider*, Collider*>>& out);
    // Every collider overlapping the sphere, each once, in no order.
    void overlapSphere(const glm::vec3& center, float radius, bool triggers,
                       std::vector<Collider*>& out);

  private:
    void insert(ColliderProxy& p, Collider& c);

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
};

}  // namespace engine
