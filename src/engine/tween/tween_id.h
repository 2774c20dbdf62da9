// The identity of a tween in its manager: a slot and the generation that slot had when the tween
// was made, so that a stale id never finds the tween that reused its slot.
#pragma once

#include <cstdint>

namespace engine::tween {

struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no tween
    bool operator==(const TweenId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

}  // namespace engine::tween
