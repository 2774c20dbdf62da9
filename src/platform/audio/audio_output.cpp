// AudioOutput: device opening and the locking around the mixer, which runs on SDL's audio thread.
#include "platform/audio/audio_output.h"

#include <SDL.h>

#include "engine/log.h"

namespace platform {

// Opens an SDL device whose callback pulls samples from the mixer on the audio thread, while the
// game's calls reach the same mixer under the device lock. SDL holds that lock during the
// callback, so a voice list is never changed in the middle of a mix. Closing comes before the
// members are destroyed, which ends the callbacks while the mixer still exists.
AudioOutput::~AudioOutput() {
    close();
}

bool AudioOutput::open(engine::Log& log) {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.warningf("no sound: {}", SDL_GetError());
        return false;
    }
    // Remembered so that close() gives back the subsystem once, even when opening the device fails
    // below.
    subsystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 10 ms: short enough that a hit sounds with its hit
    want.callback = &AudioOutput::callback;
    want.userdata = this;
    mixer_ = std::make_unique<AudioMixer>(want.freq);
    // Rate and channel count may differ from the request, but not the format: SDL converts if need
    // be, so the callback can rely on floats.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device_) {
        log.warningf("no sound: {}", SDL_GetError());
        close();
        return false;
    }
    // The device starts paused, so the mixer can still be replaced here and the channel count set
    // before the first callback.
    if (have.freq != want.freq) mixer_ = std::make_unique<AudioMixer>(have.freq);
    channels_ = have.channels;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::close() {
    // The device goes first: SDL runs no more callbacks once this returns.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

void AudioOutput::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* out = static_cast<AudioOutput*>(self);
    // 4096 bytes are 1024 floats, or 512 frames in stereo.
    const int frames = bytes / static_cast<int>(sizeof(float)) / out->channels_;
    out->mixer_->mix(reinterpret_cast<float*>(stream), frames, out->channels_);
}

std::uint32_t AudioOutput::play(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                                bool loop) {
    if (!device_) return 0;
    SDL_LockAudioDevice(device_);
    const auto id = mixer_->play(std::move(clip), volume, pitch, loop);
    SDL_UnlockAudioDevice(device_);
    return id;
}

void AudioOutput::stop(std::uint32_t voice) {
    // Voice 0 is what play() answers when nothing started, so there is nothing to look up.
    if (!device_ || !voice) return;
    SDL_LockAudioDevice(device_);
    mixer_->stop(voice);
    SDL_UnlockAudioDevice(device_);
}

bool AudioOutput::playing(std::uint32_t voice) {
    if (!device_ || !voice) return false;
    SDL_LockAudioDevice(device_);
    const bool p = mixer_->playing(voice);
    SDL_UnlockAudioDevice(device_);
    return p;
}

void AudioOutput::setVolume(std::uint32_t voice, float volume) {
    if (!device_ || !voice) return;
    SDL_LockAudioDevice(device_);
    mixer_->setVolume(voice, volume);
    SDL_UnlockAudioDevice(device_);
}

void AudioOutput::setPitch(std::uint32_t voice, float pitch) {
    if (!device_ || !voice) return;
    SDL_LockAudioDevice(device_);
    mixer_->setPitch(voice, pitch);
    SDL_UnlockAudioDevice(device_);
}

void AudioOutput::stopAll() {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_->stopAll();
    SDL_UnlockAudioDevice(device_);
}

int AudioOutput::voiceCount() {
    if (!device_) return 0;
    SDL_LockAudioDevice(device_);
    const int n = mixer_->voiceCount();
    SDL_UnlockAudioDevice(device_);
    return n;
}

void AudioOutput::setPaused(bool paused) {
    // No callbacks run while paused, so voices keep their positions and still count as playing.
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace platform
