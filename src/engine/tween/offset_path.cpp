// Punch and shake paths.
#include "engine/tween/offset_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::tween {

namespace {

// A uniform height z and a uniform angle phi spread directions evenly over the sphere. s is the
// radius of the circle at that height, so the result has length 1: z = 0.6 gives s = 0.8.
glm::vec3 randomDirection(Random& r) {
    const float z = r.range(-1.f, 1.f);
    const float phi = r.range(0.f, 2 * std::numbers::pi_v<float>);
    const float s = std::sqrt(std::max(0.f, 1 - z * z));
    return {s * std::cos(phi), s * std::sin(phi), z};
}

// `dir` turned by a random angle of up to `degrees` about a random axis across it.
glm::vec3 turned(const glm::vec3& dir, float degrees, Random& r) {
    if (degrees <= 0) return dir;
    // The cross product puts the axis at right angles to dir, so the turn changes the heading by
    // the whole angle. A draw almost parallel to dir leaves no length to normalize; X and then Y
    // stand in, and dir cannot be parallel to both.
    glm::vec3 axis = glm::cross(dir, randomDirection(r));
    if (glm::length(axis) < 1e-4f) axis = glm::cross(dir, glm::vec3(1, 0, 0));
    if (glm::length(axis) < 1e-4f) axis = glm::cross(dir, glm::vec3(0, 1, 0));
    const float angle = glm::radians(r.range(-degrees, degrees));
    return glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * dir);
}

}  // namespace

OffsetPath OffsetPath::punch(const glm::vec3& punch, int vibrato, float elasticity) {
    OffsetPath p;
    p.smooth_ = true;
    const int swings = 2 * std::max(1, vibrato);
    const float e = std::clamp(elasticity, 0.f, 1.f);
    p.keys_.reserve(static_cast<std::size_t>(swings) + 2);
    p.keys_.emplace_back(0.f);
    for (int i = 1; i <= swings; ++i) {
        // With vibrato 2 and elasticity 0.5 there are 4 swings of sizes 1, 0.75, 0.5 and 0.25,
        // giving the keys 0, p, -0.375p, 0.5p, -0.125p, 0.
        const float size = 1 - static_cast<float>(i - 1) / static_cast<float>(swings);
        p.keys_.push_back(i % 2 == 1 ? punch * size : -punch * (size * e));
    }
    p.keys_.emplace_back(0.f);
    return p;
}

OffsetPath OffsetPath::shake(const glm::vec3& strength, int vibrato, float randomness, bool fadeOut,
                             ShakeMode mode, Random& random) {
    OffsetPath p;
    const int shakes = std::max(2, vibrato);
    p.keys_.reserve(static_cast<std::size_t>(shakes) + 2);
    p.keys_.emplace_back(0.f);
    glm::vec3 dir = randomDirection(random);
    const glm::vec3 first = dir;
    for (int i = 1; i <= shakes; ++i) {
        if (i > 1)
            dir = mode == ShakeMode::Harmonic ? (i % 2 == 1 ? first : -first)
                                              : turned(-dir, randomness, random);
        // The fade counts from the first shake, which keeps full strength: 4 shakes have sizes 1,
        // 0.75, 0.5 and 0.25.
        const float size =
            fadeOut ? 1 - static_cast<float>(i - 1) / static_cast<float>(shakes) : 1.f;
        p.keys_.push_back(dir * strength * size);
    }
    p.keys_.emplace_back(0.f);
    return p;
}

glm::vec3 OffsetPath::at(float f) const {
    // A default-made path has no keys, and the unsigned subtraction below would wrap around.
    if (keys_.size() < 2) return glm::vec3(0);
    const std::size_t segments = keys_.size() - 1;
    const float x = std::clamp(f, 0.f, 1.f) * static_cast<float>(segments);
    // At f = 1, x equals the segment count; the min keeps k on the last segment with s = 1, which
    // gives the last key and reads nothing past it.
    const std::size_t k = std::min(segments - 1, static_cast<std::size_t>(x));
    float s = x - static_cast<float>(k);
    if (smooth_) s = s * s * (3 - 2 * s);
    return keys_[k] * (1 - s) + keys_[k + 1] * s;
}

}  // namespace engine::tween
