// Ready-made tweens for game code: transforms, materials and any value through a getter and a
// setter; punches, shakes and sequences; killing and rewinding. Every tween starts with the
// default ease (out-quad), one loop, no delay, game time and auto-kill on.
#pragma once

#include "engine/small_function.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/reflect/value.h"
#include "engine/tween/sequence_ref.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_ref.h"
#include "engine/tween/tween_types.h"
#include "engine/tween/value_tween.h"

namespace engine {
class Transform;
class Material;
class World;
}  // namespace engine

namespace engine::tween {

TweenManager& manager(World& world);

// ---- transforms (the transform is the target: destroying it kills the tween)
TweenRef move(Transform& t, const glm::vec3& to, float duration);  // world position
TweenRef moveLocal(Transform& t, const glm::vec3& to, float duration);
// One axis (0 x, 1 y, 2 z) of the world or local position.
TweenRef moveAxis(Transform& t, int axis, float to, float duration);
TweenRef moveLocalAxis(Transform& t, int axis, float to, float duration);
inline TweenRef moveX(Transform& t, float to, float d) {
    return moveAxis(t, 0, to, d);
}
inline TweenRef moveY(Transform& t, float to, float d) {
    return moveAxis(t, 1, to, d);
}
inline TweenRef moveZ(Transform& t, float to, float d) {
    return moveAxis(t, 2, to, d);
}
inline TweenRef moveLocalX(Transform& t, float to, float d) {
    return moveLocalAxis(t, 0, to, d);
}
inline TweenRef moveLocalY(Transform& t, float to, float d) {
    return moveLocalAxis(t, 1, to, d);
}
inline TweenRef moveLocalZ(Transform& t, float to, float d) {
    return moveLocalAxis(t, 2, to, d);
}
TweenRef scale(Transform& t, const glm::vec3& to, float duration);  // local scale
// World / local rotation to Euler angles (degrees). In relative mode the angles are added.
TweenRef rotate(Transform& t, const glm::vec3& euler, float duration,
                RotateMode mode = RotateMode::Fast);
TweenRef rotateLocal(Transform& t, const glm::vec3& euler, float duration,
                     RotateMode mode = RotateMode::Fast);
// Turns the transform until its forward axis points at `point` (the end rotation is taken when
// the tween starts, from the position it has then).
TweenRef lookAt(Transform& t, const glm::vec3& point, float duration,
                const glm::vec3& up = {0, 1, 0});

// Punches: out to start + punch first, then `vibrato` swings back and forth, each smaller, the
// backward ones reaching at most elasticity × punch beyond the start; ends exactly at the start.
TweenRef punchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1);
TweenRef punchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                       float elasticity = 1, bool snapping = false);
// Shakes the world position by up to `strength` per axis, `vibrato` shakes in all, each turned
// by up to `randomness` degrees from the way back; fades out towards the end when `fadeOut`.
// Ends exactly at the start.
TweenRef shakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                       float randomness = 90, bool snapping = false, bool fadeOut = true,
                       ShakeMode mode = ShakeMode::Random);

// ---- materials (the material is the target; a renderer's own instance dies with it)
TweenRef color(World& world, Material& m, const Color& to, float duration);
TweenRef fade(World& world, Material& m, float alpha, float duration);

// ---- any value. With a target, its destruction kills the tween; without one, the caller keeps
// whatever the getter and setter use alive for as long as the tween runs.
template <class T>
TweenRef to(World& world, SmallFunction<T()> get, SmallFunction<void(const T&)> set, T end,
            float duration) {
    auto tw = std::make_unique<ValueTween<T, FunctionAccess<T>>>(
        FunctionAccess<T>{std::move(get), std::move(set)}, end);
    tw->setDuration(duration);
    return manager(world).add(std::move(tw));
}
template <class T>
TweenRef to(World& world, const Handled& target, SmallFunction<T()> get,
            SmallFunction<void(const T&)> set, T end, float duration) {
    return to<T>(world, std::move(get), std::move(set), end, duration).setTarget(target);
}
// Colour and alpha through accessors (UI images and the like).
TweenRef colorTo(World& world, const Handled& target, SmallFunction<Color()> get,
                 SmallFunction<void(const Color&)> set, const Color& end, float duration);
TweenRef alphaTo(World& world, const Handled& target, SmallFunction<Color()> get,
                 SmallFunction<void(const Color&)> set, float alpha, float duration);

// ---- sequences and control
SequenceRef sequence(World& world);
// Kills every tween of the world at once (no completion unless `complete`).
void killAll(World& world, bool complete = false);
// Kills the stand-alone tweens of a target.
int kill(World& world, const Handled& target, bool complete = false);
// Rewinds the stand-alone tweens of a target, delays included, paused at their starts.
int rewindAll(World& world, const Handled& target);
int rewindAll(Transform& target);

}  // namespace engine::tween
