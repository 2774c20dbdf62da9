// The ready-made tweens: each makes a tween with its accessor, target and duration.
#include "engine/tween/tweens.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "engine/render/material.h"
#include "engine/transform.h"
#include "engine/tween/path_tween.h"
#include "engine/tween/transform_access.h"
#include "engine/world.h"

namespace engine::tween {

namespace {

// Shared last step of the helpers here. Duration and target are set while the tween is still owned
// here, since add() takes ownership. The accessors hold raw pointers or caller functions, so the
// target matters: its destruction is what kills the tween before it could write to a dead object.
template <class TweenT>
TweenRef start(World& world, std::unique_ptr<TweenT> tw, const Handled& target, float duration) {
    tw->setDuration(duration);
    tw->setTarget(&target);
    return manager(world).add(std::move(tw));
}

// The transform is passed twice, inside the accessor as what gets written and as the target that
// ties the tween's life to it.
template <class T, class Access>
TweenRef value(Transform& t, Access access, const T& end, float duration) {
    return start(t.world(), std::make_unique<ValueTween<T, Access>>(access, end), t, duration);
}

// The axis is a template argument of the accessor, so the run-time number has to be matched case
// by case. Any other value, such as 3 or -1, throws before a tween is made.
TweenRef axisValue(Transform& t, int axis, bool local, float to, float duration) {
    switch (axis) {
        case 0:
            return value<float>(t, AxisAccess<0>{&t, local}, to, duration);
        case 1:
            return value<float>(t, AxisAccess<1>{&t, local}, to, duration);
        case 2:
            return value<float>(t, AxisAccess<2>{&t, local}, to, duration);
        default:
            throw std::out_of_range("a position axis is 0, 1 or 2, not " + std::to_string(axis));
    }
}

// Rotation to Euler angles the shortest way: the end is a rotation, composed in relative mode.
class EulerRotationTween final : public ValueTween<glm::quat, RotationAccess> {
  public:
    // The angles become one rotation here, so whole turns are lost: 720° about an axis ends up the
    // same as 0°. RotateMode::FastBeyond360 keeps them.
    EulerRotationTween(RotationAccess a, const glm::vec3& euler)
        : ValueTween(a, quatFromEuler(euler)) {}
};

// Turns towards a point; the end rotation is worked out when the tween starts.
class LookAtTween final : public ValueTween<glm::quat, RotationAccess> {
  public:
    // The identity rotation only fills the end value until begin() replaces it. The false selects
    // the world rotation, matching the world-space point.
    LookAtTween(Transform& t, const glm::vec3& point, const glm::vec3& up)
        : ValueTween(RotationAccess{&t, false}, glm::quat(1, 0, 0, 0)), point_(point), up_(up) {}

  protected:
    // Reads rotation and position at the start of play, so movement during a delay is taken into
    // account. The end is then fixed: a transform that moves while turning does not get a new aim.
    void begin() override {
        start_ = access_.get();
        end_ = start_;
        glm::vec3 dir = point_ - access_.t->position();
        // With the point on the transform itself there is no direction to normalize, so the end
        // stays equal to the start and nothing turns.
        if (glm::length(dir) >= 1e-6f) {
            dir = glm::normalize(dir);
            glm::vec3 up = up_;
            // Looking along up, or straight against it, leaves the roll undefined, so z takes over
            // within about 0.8° of either. With up (0, 1, 0) and a point straight overhead, the
            // dot product is 1 and up becomes (0, 0, 1).
            if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = {0, 0, 1};
            end_ = glm::quatLookAtLH(dir, up);
            if (glm::dot(start_, end_) < 0) end_ = -end_;  // the short way round
        }
        resetIncrement();
    }

  private:
    glm::vec3 point_;
    glm::vec3 up_;
};

// Writes all four channels, alpha included. When a colour tween and a fade run on one material,
// the one stepped later decides the alpha.
struct MaterialColorAccess {
    Material* m;
    Color get() const { return m->color; }
    void set(const Color& c) const { m->color = c; }
};

// Touches alpha alone, leaving red, green and blue to whatever else writes them.
struct MaterialAlphaAccess {
    Material* m;
    float get() const { return m->color.a; }
    void set(float a) const { m->color.a = a; }
};

// The alpha of a colour read and written through a getter and setter of the whole colour.
struct AlphaThroughColor {
    SmallFunction<Color()> getColor;
    SmallFunction<void(const Color&)> setColor;
    float get() const { return getColor().a; }
    // Fetches the colour again for each write, so changes others make to red, green and blue
    // during the fade survive. With a colour of (1, 0.5, 0, 1) and a of 0.25, the setter gets (1,
    // 0.5, 0, 0.25).
    void set(float a) const {
        Color c = getColor();
        c.a = a;
        setColor(c);
    }
};

// The mode picks the type being blended. FastBeyond360 blends three angles as a vector, where
// relative ends add up; Fast blends rotations, where a relative end is composed onto the start.
TweenRef rotation(Transform& t, const glm::vec3& euler, float duration, RotateMode mode,
                  bool local) {
    if (mode == RotateMode::FastBeyond360)
        return value<glm::vec3>(t, EulerAccess{&t, local}, euler, duration);
    return start(t.world(), std::make_unique<EulerRotationTween>(RotationAccess{&t, local}, euler),
                 t, duration);
}

}  // namespace

TweenManager& manager(World& world) {
    return world.system<TweenManager>();
}

TweenRef move(Transform& t, const glm::vec3& to, float duration) {
    return value<glm::vec3>(t, PositionAccess{&t}, to, duration);
}

TweenRef moveLocal(Transform& t, const glm::vec3& to, float duration) {
    return value<glm::vec3>(t, LocalPositionAccess{&t}, to, duration);
}

TweenRef moveAxis(Transform& t, int axis, float to, float duration) {
    return axisValue(t, axis, false, to, duration);
}

TweenRef moveLocalAxis(Transform& t, int axis, float to, float duration) {
    return axisValue(t, axis, true, to, duration);
}

TweenRef scale(Transform& t, const glm::vec3& to, float duration) {
    return value<glm::vec3>(t, LocalScaleAccess{&t}, to, duration);
}

TweenRef rotate(Transform& t, const glm::vec3& euler, float duration, RotateMode mode) {
    return rotation(t, euler, duration, mode, false);
}

TweenRef rotateLocal(Transform& t, const glm::vec3& euler, float duration, RotateMode mode) {
    return rotation(t, euler, duration, mode, true);
}

TweenRef lookAt(Transform& t, const glm::vec3& point, float duration, const glm::vec3& up) {
    return start(t.world(), std::make_unique<LookAtTween>(t, point, up), t, duration);
}

TweenRef punchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                    float elasticity) {
    auto tw = std::make_unique<PathTween<LocalScaleAccess>>(
        LocalScaleAccess{&t}, OffsetPath::punch(punch, vibrato, elasticity));
    return start(t.world(), std::move(tw), t, duration);
}

TweenRef punchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                       float elasticity, bool snapping) {
    auto tw = std::make_unique<PathTween<LocalPositionAccess>>(
        LocalPositionAccess{&t}, OffsetPath::punch(punch, vibrato, elasticity));
    // Has to come before start(), which takes the tween away from tw.
    tw->setSnapping(snapping);
    return start(t.world(), std::move(tw), t, duration);
}

// Shakes the world position, while punchPosition() works on the local one. The random numbers come
// from the manager's own generator, so a shake leaves the world's draws unchanged.
TweenRef shakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                       float randomness, bool snapping, bool fadeOut, ShakeMode mode) {
    auto path = OffsetPath::shake(strength, vibrato, randomness, fadeOut, mode,
                                  manager(t.world()).random());
    auto tw = std::make_unique<PathTween<PositionAccess>>(PositionAccess{&t}, std::move(path));
    tw->setSnapping(snapping);
    return start(t.world(), std::move(tw), t, duration);
}

// The world is a parameter because the tween is tied to the material, not to a transform that
// could supply one. Kill or rewind it by passing the material as target.
TweenRef color(World& world, Material& m, const Color& to, float duration) {
    return start(
        world,
        std::make_unique<ValueTween<Color, MaterialColorAccess>>(MaterialColorAccess{&m}, to), m,
        duration);
}

TweenRef fade(World& world, Material& m, float alpha, float duration) {
    return start(
        world,
        std::make_unique<ValueTween<float, MaterialAlphaAccess>>(MaterialAlphaAccess{&m}, alpha), m,
        duration);
}

TweenRef colorTo(World& world, const Handled& target, SmallFunction<Color()> get,
                 SmallFunction<void(const Color&)> set, const Color& end, float duration) {
    return to<Color>(world, target, std::move(get), std::move(set), end, duration);
}

// The getter runs on each write as well as for the start value. Whatever the two functions capture
// should live as long as target.
TweenRef alphaTo(World& world, const Handled& target, SmallFunction<Color()> get,
                 SmallFunction<void(const Color&)> set, float alpha, float duration) {
    return start(world,
                 std::make_unique<ValueTween<float, AlphaThroughColor>>(
                     AlphaThroughColor{std::move(get), std::move(set)}, alpha),
                 target, duration);
}

SequenceRef sequence(World& world) {
    return manager(world).sequence();
}

void killAll(World& world, bool complete) {
    manager(world).killAll(complete);
}

// Targets are compared by address, and tweens inside a sequence are neither killed nor counted.
int kill(World& world, const Handled& target, bool complete) {
    return manager(world).kill(target, complete);
}

// Later tweens rewind first. If one moved a value from 0 to 5 and a later one from 5 to 9, the
// value goes back to 5 and then to 0.
int rewindAll(World& world, const Handled& target) {
    return manager(world).rewindAll(target);
}

// Finds tweens whose target is the transform itself, such as those from move() or rotate(). A fade
// has its material as target and is left alone.
int rewindAll(Transform& target) {
    return rewindAll(target.world(), target);
}

}  // namespace engine::tween
