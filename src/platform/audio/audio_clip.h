// A sound held in memory: mono float samples at a sample rate.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, in [-1, 1]
    float seconds() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                              : 0.f;
    }
};

}  // namespace platform
