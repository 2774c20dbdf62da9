// Audio sources: play, restart, stop and the play position.
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

// Keeps a source's playing flag, position and play count, and reports starts and stops to the
// audio system. play() and stop() change the state before they report it, so a mixer hook that
// reads the source sees the new state. The position moves on only through advance(), which wraps a
// looping clip and ends any other through stop(), so a clip that runs out is reported like a stop
// by hand.
HOLDFAST_REGISTER_COMPONENT(AudioSource);

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.enabledField();
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("mute", &AudioSource::mute);
    t.property<bool>("isPlaying", [](const AudioSource& s) { return s.isPlaying(); });
    t.property<int>("playCount", [](const AudioSource& s) { return s.playCount(); });
    t.property<float>("time", [](const AudioSource& s) { return s.time(); });
    t.op("Play", &AudioSource::Play);
    t.op("Stop", &AudioSource::Stop);
}

void AudioSource::play() {
    if (clip.empty()) return;
    if (!isActiveAndEnabled()) {
        world().log().warningf("AudioSource on {}: cannot play while disabled or inactive",
                               gameObject().name());
        return;
    }
    ++playCount_;
    playing_ = true;
    time_ = 0;
    world().system<AudioSystem>().started(*this);
}

void AudioSource::stop() {
    // Disabling an idle source ends here, so the stop hook is not called for it.
    if (!playing_) return;
    playing_ = false;
    time_ = 0;
    world().system<AudioSystem>().stopped(*this);
}

void AudioSource::advance(float realDt, float clipLength) {
    if (!playing_) return;
    time_ += realDt * std::abs(pitch);
    if (time_ < clipLength) return;
    // The overshoot is kept so that loops stay in time: 0.5 s into a 0.2 s clip goes on at 0.1. A
    // clip of length zero stops even when looping, since fmod by zero gives NaN.
    if (loop && clipLength > 0) {
        time_ = std::fmod(time_, clipLength);
        return;
    }
    stop();
}

void AudioSource::OnEnable() {
    // The mixer's state is made as soon as a source could play, so that the first hit of a level
    // does not build it in the middle of play.
    world().system<AudioSystem>();
    if (playOnAwake) play();
}

void AudioSource::OnDisable() {
    stop();
}

}  // namespace engine
