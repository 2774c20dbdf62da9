// The run's one random generator, seeded from --seed so that a headless run replays exactly.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void reseed(std::uint64_t seed) { gen_.seed(seed); }

    // Uniform whole number in [min, max], both bounds included; max < min gives min.
    int rangeInclusive(int min, int max);
    // Uniform float in [min, max].
    float range(float min, float max);
    // Uniform float in [0, 1].
    float value() { return range(0.f, 1.f); }

  private:
    // Our own mappings from the raw stream keep results the same across standard libraries.
    std::mt19937_64 gen_;
};

}  // namespace engine
