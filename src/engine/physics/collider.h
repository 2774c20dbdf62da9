// Colliders: the base of the sphere, box and capsule volumes that take part in trigger contacts
// and overlap queries. They follow their object's transform (position, rotation, scale).
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

// A collider's volume in its object's local space, before the transform's scale.
struct ColliderShape {
    enum class Kind { Sphere, Box, Capsule };
    Kind kind = Kind::Sphere;
    glm::vec3 center{0};
    glm::vec3 size{0};  // sphere: radius in x; box: full size; capsule: radius in x, height in y
    int axis = 1;       // capsule only: 0 x, 1 y, 2 z
    bool operator==(const ColliderShape&) const = default;
};

// Game code uses the concrete colliders; it never derives from them, since the enable hooks
// below are what keeps the physics world in step.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    static void Reflect(TypeBuilder<Collider>& t);

    // A trigger reports contacts and never blocks; contacts between two non-triggers are not
    // reported at all (the engine has no solid collisions).
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    glm::vec3 center() const { return center_; }
    void setCenter(const glm::vec3& center);

    virtual ColliderShape shape() const = 0;

    // The body this collider moves with: the Rigidbody on its object or the nearest parent's,
    // nullptr when there is none (or it is being destroyed).
    Rigidbody* attachedRigidbody() const;

    void OnEnable() final;
    void OnDisable() final;
    void engineDisabled() final;

  protected:
    // Every change of what shape() answers goes through here, so that the physics builds the
    // volume again instead of comparing each collider's fields at every step.
    template <class T>
    void setField(T& field, const T& value) {
        if (field == value) return;
        field = value;
        fieldsChanged();
    }

  private:
    friend class PhysicsWorld;
    friend class CollisionScene;
    void fieldsChanged();

    bool isTrigger_ = false;
    glm::vec3 center_{0};

    PhysicsWorld* physics_ = nullptr;  // set while registered; cleared by the world's teardown
    int slot_ = -1;
    // Its place in the collision scene's walk while registered, and the physics world's contacts
    // that name it: kept here, where its leaving reads them, rather than in its proxy, a block
    // of its own elsewhere that a pooled collider lets go cold.
    int entry_ = -1;
    int contacts_ = 0;
    std::unique_ptr<ColliderProxy> proxy_;
};

}  // namespace engine
