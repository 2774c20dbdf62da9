// Our small mixer: every playing voice is resampled for its pitch, scaled by its volume and
// summed into the output, with a soft limit instead of hard clipping. Not thread-safe: the audio
// output locks its device around every call.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

class AudioMixer {
  public:
    static constexpr int kMaxVoices = 32;

    explicit AudioMixer(int outputRate = 48000) : outputRate_(outputRate) {}

    // Starts `clip` from its beginning. pitch 1 is the clip's own speed (2: an octave up, twice as
    // fast). Answers the voice's id (never 0); the oldest voice makes room when all are busy.
    std::uint32_t play(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                       bool loop = false);
    void stop(std::uint32_t voice);
    void stopAll() { voices_.clear(); }
    bool playing(std::uint32_t voice) const;
    void setVolume(std::uint32_t voice, float volume);
    void setPitch(std::uint32_t voice, float pitch);
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    void setMasterVolume(float v) { master_ = v; }

    // Writes `frames` interleaved frames of `channels` channels (the same signal on each).
    void mix(float* out, int frames, int channels);

  private:
    struct Voice {
        std::uint32_t id;
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in clip samples
        float volume = 1, pitch = 1;
        bool loop = false;
    };
    int outputRate_;
    float master_ = 0.8f;
    std::uint32_t nextId_ = 1;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
};

}  // namespace platform
