// Plays the world's audio sources through the audio output: a source whose play count went up
// since the last frame starts its clip from the beginning, with the source's volume and pitch.
#pragma once

#include <cstdint>
#include <map>

#include "platform/synth_clips.h"

namespace engine {
class World;
}

namespace platform {

class AudioOutput;

class SoundBridge {
  public:
    explicit SoundBridge(AudioOutput& output) : output_(output) {}
    // Once per frame, after the world's frame.
    void update(engine::World& world);
    const SynthClips& clips() const { return clips_; }

  private:
    struct Playing {
        std::int64_t playCount = 0;
        std::uint32_t voice = 0;
    };
    AudioOutput& output_;
    SynthClips clips_{48000};
    std::map<const void*, Playing> sources_;
};

}  // namespace platform
