// The SDL audio device feeding our mixer. Without a device (no sound card, CI, headless) every
// call is accepted and nothing is heard: sound never stops the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_mixer.h"

namespace engine {
class Log;
}

namespace platform {

class AudioOutput {
  public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device; on failure logs one warning and answers false (silent from then).
    bool open(engine::Log& log);
    void close();
    bool isOpen() const { return device_ != 0; }

    std::uint32_t play(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                       bool loop = false);
    void stop(std::uint32_t voice);
    bool playing(std::uint32_t voice);
    void setVolume(std::uint32_t voice, float volume);
    void setPitch(std::uint32_t voice, float pitch);
    void stopAll();
    // Voices sounding now (0 without a device).
    int voiceCount();
    void setPaused(bool paused);

  private:
    static void callback(void* self, std::uint8_t* stream, int bytes);
    std::uint32_t device_ = 0;
    std::unique_ptr<AudioMixer> mixer_;
    int channels_ = 2;
    bool subsystem_ = false;
};

}  // namespace platform
