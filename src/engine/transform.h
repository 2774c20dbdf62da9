// Transforms: local position, rotation and scale under a parent, with world values derived.
// Axes follow the usual left-handed game convention: +x right, +y up, +z forward.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"

namespace engine {

// Euler angles in degrees, applied z, then x, then y (the convention of the game's data).
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);  // each angle in [0, 360)

class Transform final : public Component {
  public:
    static void Reflect(TypeBuilder<Transform>& t);

    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        markDirty();
    }
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q);
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& e) { setLocalRotation(quatFromEuler(e)); }

    glm::vec3 position() const { return parent_ ? childPosition() : localPosition_; }
    void setPosition(const glm::vec3& p) { parent_ ? setChildPosition(p) : setLocalPosition(p); }
    // Moves the world place by `by`. A root's place is its local one, written straight: with the
    // child's path beside it the compiler keeps the sum in memory for both, and the integration
    // moves every moving body this way each physics step.
    void translate(const glm::vec3& by) {
        if (!parent_)
            setLocalPosition(localPosition_ + by);
        else
            setPosition(position() + by);
    }
    glm::quat rotation() const { return rotationDirty_ ? updateRotation() : worldRotation_; }
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const glm::vec3& e) { setRotation(quatFromEuler(e)); }
    glm::vec3 lossyScale() const {
        return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
    }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    // Turns so that forward points at `target`, with `worldUp` as the up hint.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    const glm::mat4& localToWorld() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }

    Transform* parent() const { return parent_; }
    // Re-parents under `parent` (nullptr: a root). With worldPositionStays the world pose is kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const { return children_.at(static_cast<std::size_t>(i)); }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    Transform* root();
    bool isChildOf(const Transform& ancestor) const;

    // Changes whenever this transform's world pose may have changed (its own or an ancestor's
    // values); lets subsystems skip objects that did not move.
    std::uint64_t worldVersion() const {
        return parent_ ? version_ + parent_->worldVersion() : version_;
    }
    // Likewise for the world rotation and scale alone: a move of this transform or of an
    // ancestor leaves it be.
    std::uint64_t worldTurnVersion() const {
        return parent_ ? turnVersion_ + parent_->worldTurnVersion() : turnVersion_;
    }

  private:
    friend class World;
    friend class GameObject;
    void markDirty() {
        ++version_;
        // Moved again before anything read its world pose: its subtree is dirty already, and
        // nothing else need be touched (the common case of a tweened walker).
        if (dirty_ && rotationDirty_) return;
        markSubtreeDirty();
    }
    void markSubtreeDirty();
    void setChildPosition(const glm::vec3& p);
    // Marks the cached world rotation of this subtree stale (also for a subtree cut loose).
    void forgetWorldRotation();
    const glm::quat& updateRotation() const;
    // A child's place; while its matrix is stale, worked out as that matrix would give it.
    glm::vec3 childPosition() const;

    // What a step reads and writes of a moving object, side by side: a move writes the place
    // and the version and reads the flags, all in one line (the flags fill the gap before the
    // pointer).
    glm::vec3 localPosition_{0};
    mutable bool dirty_ = true;
    // Dirty exactly when dirty_ is (see worldRotation_).
    mutable bool rotationDirty_ = true;
    // The inverse of world_ is older than world_ (see worldToLocal_).
    mutable bool inverseStale_ = true;
    Transform* parent_ = nullptr;  // structural links, kept in step by setParent and destruction
    std::uint64_t version_ = 1;
    std::uint64_t turnVersion_ = 1;  // counts the changes of rotation and scale
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1};
    // World rotation, kept apart from world_ because it is a product of quaternions, not read
    // back from the matrix; dirty exactly when world_ would be.
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    // The inverse of world_, made when a point is first brought into this space after world_
    // was made: interfaces ask it of still rectangles many times a frame. Kept apart, as few
    // transforms are ever asked.
    mutable std::unique_ptr<glm::mat4> worldToLocal_;
};

}  // namespace engine
