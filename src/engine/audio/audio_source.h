// Audio sources: play a clip by name with a volume, a pitch and looping. The platform mixer plays
// them; headless nothing is heard and everything else (playing state, counts) is the same.
#pragma once

#include <string>

#include "engine/component.h"

namespace engine {

class AudioSource final : public Component {
  public:
    static void Reflect(TypeBuilder<AudioSource>& t);

    std::string clip;
    float volume = 1;
    float pitch = 1;  // playback speed: 2 is an octave up and half as long
    bool loop = false;
    bool playOnAwake = false;  // plays each time the object is enabled
    bool mute = false;

    // Starts the clip from the beginning; a source that is still playing starts over. Nothing
    // happens without a clip, and a disabled or inactive source is refused with a warning.
    void play();
    void stop();
    void Play() { play(); }
    void Stop() { stop(); }

    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const { return time_; }
    // Plays so far (tests and the driver see sounds played headless).
    int playCount() const { return playCount_; }

    // Moves the play position on by `realDt` × pitch; the end of the clip stops it unless it
    // loops (the audio system calls this).
    void advance(float realDt, float clipLength);

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool playing_ = false;
    float time_ = 0;
    int playCount_ = 0;
};

}  // namespace engine
