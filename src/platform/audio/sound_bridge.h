// Plays the world's audio sources through the audio output: the engine's audio system tells us
// when a source starts or stops; each frame we follow its volume, pitch and mute, and stop the
// sound of a source that went away. Also tells the engine how long our clips are.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "platform/audio/synth_clips.h"

namespace engine {
class World;
class AudioSource;
}  // namespace engine

namespace platform {

class AudioOutput;

class SoundBridge {
  public:
    SoundBridge(engine::World& world, AudioOutput& output);
    ~SoundBridge();
    SoundBridge(const SoundBridge&) = delete;
    SoundBridge& operator=(const SoundBridge&) = delete;

    // Once per frame, after the world's frame.
    void update();
    const SynthClips& clips() const { return clips_; }

  private:
    struct Voice {
        engine::Handle<engine::AudioSource> source;
        std::uint32_t voice = 0;
    };
    void started(engine::AudioSource& s);
    void stopped(engine::AudioSource& s);
    static float loudness(const engine::AudioSource& s);

    engine::World& world_;
    AudioOutput& output_;
    SynthClips clips_{48000};
    std::vector<Voice> voices_;
    std::set<std::string> unknown_;
};

}  // namespace platform
