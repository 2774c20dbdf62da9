// The run's random generator: fixed mappings from the raw 64-bit stream.
#include "engine/random.h"

namespace engine {

int Random::rangeInclusive(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    // Multiply-shift keeps the mapping exact to within 2^-32 and the same everywhere.
    const std::uint64_t r = gen_() >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>((r * span) >> 32));
}

float Random::range(float min, float max) {
    const double unit = static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

}  // namespace engine
