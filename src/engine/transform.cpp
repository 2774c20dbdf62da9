// Transforms: pose composition, re-parenting and the Euler convention.
#include "engine/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

// Keeps each pose relative to its parent and derives world values when asked. Local setters end in
// markDirty, which flags the subtree, and localToWorld rebuilds a flagged matrix from the parent
// chain. World setters convert their value into the parent's space and then use the local setters.
// setParent changes the parent link together with the child lists or the world's root order, which
// also hold the sibling order.
HOLDFAST_REGISTER_COMPONENT(Transform);

// Writes go through the setters, so a reflected change marks the subtree dirty as a direct call
// does. The world and local properties share the same stored values; a world one is converted with
// the parent set at that moment.
void Transform::Reflect(TypeBuilder<Transform>& t) {
    t.property<glm::vec3>(
        "position", [](const Transform& x) { return x.position(); },
        [](Transform& x, const glm::vec3& v) { x.setPosition(v); });
    t.property<glm::vec3>(
        "localPosition", [](const Transform& x) { return x.localPosition(); },
        [](Transform& x, const glm::vec3& v) { x.setLocalPosition(v); });
    t.property<glm::quat>(
        "rotation", [](const Transform& x) { return x.rotation(); },
        [](Transform& x, const glm::quat& v) { x.setRotation(v); });
    t.property<glm::quat>(
        "localRotation", [](const Transform& x) { return x.localRotation(); },
        [](Transform& x, const glm::quat& v) { x.setLocalRotation(v); });
    t.property<glm::vec3>(
        "localScale", [](const Transform& x) { return x.localScale(); },
        [](Transform& x, const glm::vec3& v) { x.setLocalScale(v); });
}

// The rightmost factor acts first. For example, (0, 90, 0) turns +z to +x.
glm::quat quatFromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Reads the angles back from the matrix of y * x * z, where row 1, column 2 holds -sin(x). As asin
// gives x within -90 to 90, another triple for the same rotation may return: (100, 0, 0) comes
// back as (80, 180, 180).
glm::vec3 eulerFromQuat(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the sine just past 1, where asin would give NaN.
    float sx = std::clamp(-R(1, 2), -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of 90 degrees cos(x) vanishes and y and z turn about the same axis, so only
    // their combination can be recovered: (90, 30, 10) reads back as (90, 20, 0).
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {  // looking straight up or down: put the whole turn in y
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0;
    }
    // Maps -10 to 350. The last test turns a tiny negative angle, which would land at or just
    // below 360, into 0.
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.f);
        if (w < 0) w += 360.f;
        if (w >= 359.9995f) w = 0;
        return w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

void Transform::markSubtreeDirty() {
    forgetWorldRotation();
    if (dirty_) return;  // a dirty transform's descendants are dirty already
    dirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    ++turnVersion_;
    markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    ++turnVersion_;
    markDirty();
}

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1), localScale_);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
        inverseStale_ = true;
    }
    return world_;
}

glm::vec3 Transform::childPosition() const {
    if (!dirty_) return glm::vec3(world_[3]);
    // translate(p) * rotation * scale ends in the column (p + 0, 1): each other term of it is
    // a zero, and the zeros add up to +0 against a -0. So the world place is the parent's matrix
    // times that column, summed as the matrix product sums it, and this transform's own matrix
    // need not be made only to be read for its place. Numbers past float's range spread through
    // those zeros: those take the whole matrix.
    const glm::vec3& p = localPosition_;
    const glm::quat& q = localRotation_;
    // No product of two of these overflows, so the rotation matrix is finite too.
    constexpr float kBound = 1e18f;
    const bool plain = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
                       std::abs(q.w) <= kBound && std::abs(q.x) <= kBound &&
                       std::abs(q.y) <= kBound && std::abs(q.z) <= kBound;
    if (!plain) return glm::vec3(localToWorld()[3]);
    const glm::mat4& up = parent_->localToWorld();
    const glm::vec3 t = p + glm::vec3(0.f);
    return glm::vec3(up[0] * t.x + up[1] * t.y + up[2] * t.z + up[3]);
}

void Transform::setChildPosition(const glm::vec3& p) {
    setLocalPosition(glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(p, 1)));
}

void Transform::forgetWorldRotation() {
    if (rotationDirty_) return;  // as with the matrix: its descendants are dirty already
    rotationDirty_ = true;
    for (Transform* c : children_) c->forgetWorldRotation();
}

const glm::quat& Transform::updateRotation() const {
    // A root clears its flag too: a clean child must never sit under a dirty ancestor, or
    // markDirty would stop short of it.
    worldRotation_ =
        parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
    rotationDirty_ = false;
    return worldRotation_;
}

void Transform::setRotation(const glm::quat& q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at the transform's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // An up hint parallel to the direction cannot fix the roll; looking straight up or down with
    // the default hint uses +z instead.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = {0, 0, 1};
    setRotation(glm::quatLookAtLH(dir, up));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    const glm::mat4& toWorld = localToWorld();
    if (inverseStale_) {
        if (!worldToLocal_) worldToLocal_ = std::make_unique<glm::mat4>();
        *worldToLocal_ = glm::inverse(toWorld);
        inverseStale_ = false;
    }
    return glm::vec3(*worldToLocal_ * glm::vec4(world, 1));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) {
        world().log().error("cannot parent a transform under its own child");
        return;
    }
    glm::vec3 pos = position();
    glm::quat rot = rotation();
    glm::vec3 scale = lossyScale();
    World& w = world();
    GameObject& self = gameObject();
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    } else {
        auto& r = w.rootOrder_;
        r.erase(std::remove(r.begin(), r.end(), &self), r.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        self.survives_ = false;
    } else if (self.registered_ && !self.template_) {
        w.rootOrder_.push_back(&self);
    }
    version_ += 1u << 20;  // a new parent can leave the sum of versions unchanged
    turnVersion_ += 1u << 20;
    dirty_ = false;
    rotationDirty_ = false;
    markDirty();
    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1);
        setLocalScale(scale / parentScale);
    }
    if (self.registered_) w.refreshActive(self);
}

int Transform::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
    if (parent_) {
        auto it = std::find(list.begin(), list.end(), this);
        return static_cast<int>(it - list.begin());
    }
    const auto& roots = gameObject().world().rootOrder_;
    auto it = std::find(roots.begin(), roots.end(), &gameObject());
    return static_cast<int>(it - roots.begin());
}

void Transform::setSiblingIndex(int index) {
    auto move = [&](auto& list, auto item) {
        // The item is taken out before the index is clamped, so the index counts the remaining
        // siblings: in A, B, C, moving A to 1 gives B, A, C. A negative index puts it first, one
        // past the end last.
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
        auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    if (parent_)
        move(parent_->children_, this);
    else
        move(world().rootOrder_, &gameObject());
}

}  // namespace engine
