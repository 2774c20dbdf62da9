// The paths of punches and shakes: offsets from the start value at evenly spaced keys, the first
// and last exactly zero, so the tween starts and ends exactly at its start value.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/random.h"
#include "engine/recycler.h"
#include "engine/tween/tween_types.h"

namespace engine::tween {

class OffsetPath {
  public:
    // Punch: keys 0, +p, -e·p·a2, +p·a3, ... 0 with 2 × vibrato swings whose sizes fall off in a
    // straight line; the forward swings are the punch itself, the backward ones scaled by the
    // elasticity. Keys are joined by smooth (smoothstep) curves, which never pass their keys, so
    // the first swing peaks exactly at start + punch and no backward one goes beyond
    // elasticity × punch.
    static OffsetPath punch(const glm::vec3& punch, int vibrato, float elasticity);
    // Shake: `vibrato` shakes (at least 2). Random mode: the first heads in a random direction,
    // each next one heads back the way the last came, turned by up to `randomness` degrees about
    // a random axis; harmonic mode: back and forth along one random direction. Each is scaled
    // per axis by `strength` (an axis of strength 0 never moves) and, with fadeOut, by a size
    // falling in a straight line to 0. Keys are joined by straight lines.
    static OffsetPath shake(const glm::vec3& strength, int vibrato, float randomness, bool fadeOut,
                            ShakeMode mode, Random& random);

    // The offset at fraction f of the path (clamped to [0, 1]); exactly zero at 0 and 1.
    glm::vec3 at(float f) const;
    // On the recycler: every hit punches or shakes something, each with a path of its own.
    using Keys = std::vector<glm::vec3, recycler::Allocator<glm::vec3>>;
    const Keys& keys() const { return keys_; }

  private:
    Keys keys_;
    bool smooth_ = false;
};

}  // namespace engine::tween
