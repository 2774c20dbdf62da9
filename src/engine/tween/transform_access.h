// Direct accessors of transform values for tweens (faster than a getter/setter pair). A tween
// holding one has the transform as its target and checks it is alive before every use.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/transform.h"

namespace engine::tween {

struct PositionAccess {
    Transform* t;
    glm::vec3 get() const { return t->position(); }
    void set(const glm::vec3& v) const { t->setPosition(v); }
};

struct LocalPositionAccess {
    Transform* t;
    glm::vec3 get() const { return t->localPosition(); }
    void set(const glm::vec3& v) const { t->setLocalPosition(v); }
};

struct LocalScaleAccess {
    Transform* t;
    glm::vec3 get() const { return t->localScale(); }
    void set(const glm::vec3& v) const { t->setLocalScale(v); }
};

// Writes one coordinate of a child's world position. Out of line: it is the rare case, and
// inline, its calls into the transform's world maths made every local write set up a frame.
void setWorldAxis(Transform& t, int axis, float v);

// One coordinate (0 x, 1 y, 2 z) of the world or local position. A root's world position is its
// local one, so a root takes the short way (the common case: walkers, shots, pickups). Every step
// of a walk writes through here: the axis is a template argument, and the new position is built
// from the old one's coordinates rather than copied and indexed, so that the compiler stores the
// one coordinate that changes and nothing else (a copy indexed through glm went through the stack).
template <int Axis>
struct AxisAccess {
    static_assert(Axis >= 0 && Axis < 3);
    Transform* t;
    bool local;
    bool viaLocal() const { return !t->parent() || local; }  // roots first: most movers are
    float get() const { return (viaLocal() ? t->localPosition() : t->position())[Axis]; }
    void set(float v) const {
        if (viaLocal())
            t->setLocalPosition(with(t->localPosition(), v));
        else
            setWorldAxis(*t, Axis, v);
    }
    static glm::vec3 with(const glm::vec3& p, float v) {
        return {Axis == 0 ? v : p.x, Axis == 1 ? v : p.y, Axis == 2 ? v : p.z};
    }
};

struct RotationAccess {
    Transform* t;
    bool local;
    glm::quat get() const { return local ? t->localRotation() : t->rotation(); }
    void set(const glm::quat& q) const { local ? t->setLocalRotation(q) : t->setRotation(q); }
};

// Euler angles in degrees, tweened as numbers so that turns beyond 360° keep their full amount.
struct EulerAccess {
    Transform* t;
    bool local;
    glm::vec3 get() const { return local ? t->localEulerAngles() : t->eulerAngles(); }
    void set(const glm::vec3& e) const { local ? t->setLocalEulerAngles(e) : t->setEulerAngles(e); }
};

}  // namespace engine::tween
