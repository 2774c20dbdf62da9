// What a tween needs to know of a value type: blending, offsets and rounding (float, vectors,
// rotations, colours).
#pragma once

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/reflect/value.h"

namespace engine::tween {

template <class T>
struct TweenValue;

// Blends as a·(1-e) + b·e, so e = 0 gives exactly a and e = 1 exactly b.
template <class T>
struct LinearTweenValue {
    static T mix(const T& a, const T& b, float e) { return a * (1.f - e) + b * e; }
    static T add(const T& a, const T& d) { return a + d; }
    static T sub(const T& b, const T& a) { return b - a; }
};

template <>
struct TweenValue<float> : LinearTweenValue<float> {
    static float snap(float v) { return std::round(v); }
};
template <>
struct TweenValue<glm::vec2> : LinearTweenValue<glm::vec2> {
    static glm::vec2 snap(const glm::vec2& v) { return glm::round(v); }
};
template <>
struct TweenValue<glm::vec3> : LinearTweenValue<glm::vec3> {
    static glm::vec3 snap(const glm::vec3& v) { return glm::round(v); }
};

// Rotations blend the shortest way; offsets compose (relative: end = start · value).
template <>
struct TweenValue<glm::quat> {
    static glm::quat mix(const glm::quat& a, const glm::quat& b, float e) {
        if (e == 0.f) return a;
        if (e == 1.f) return b;
        return glm::normalize(glm::slerp(a, b, e));
    }
    static glm::quat add(const glm::quat& a, const glm::quat& d) { return a * d; }
    static glm::quat sub(const glm::quat& b, const glm::quat& a) { return glm::inverse(a) * b; }
    static glm::quat snap(const glm::quat& q) { return q; }
};

template <>
struct TweenValue<Color> {
    static Color mix(const Color& a, const Color& b, float e) {
        const float f = 1.f - e;
        return {a.r * f + b.r * e, a.g * f + b.g * e, a.b * f + b.b * e, a.a * f + b.a * e};
    }
    static Color add(const Color& a, const Color& d) {
        return {a.r + d.r, a.g + d.g, a.b + d.b, a.a + d.a};
    }
    static Color sub(const Color& b, const Color& a) {
        return {b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a};
    }
    static Color snap(const Color& c) {
        return {std::round(c.r), std::round(c.g), std::round(c.b), std::round(c.a)};
    }
};

}  // namespace engine::tween
