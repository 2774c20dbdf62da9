// Sums that stop at the ends of their type instead of wrapping or turning into infinity: a
// counter or balance the game saves must stay one the save file can hold.
#pragma once

#include <cfloat>
#include <climits>
#include <cmath>

namespace Tovik::Common {

// a + b held within the finite floats; a sum that is not a number leaves `a` as it was.
inline float SaturatingAdd(float a, float b) {
    const float sum = a + b;
    if (std::isnan(sum)) return a;
    if (sum > FLT_MAX) return FLT_MAX;
    if (sum < -FLT_MAX) return -FLT_MAX;
    return sum;
}

// n + 1, stopping at the largest int.
inline int SaturatingIncrement(int n) {
    return n == INT_MAX ? n : n + 1;
}

}  // namespace Tovik::Common
