// AudioMixer: linear-interpolation resampling and summing of voices.
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Keeps the playing voices in the order they started and turns them into output samples on demand.
// Starting a clip appends a voice, and the setters find it again by its id. Mixing advances each
// audible voice through its clip, adds it to a mono buffer, and copies the limited sum to the
// output channels. An id that matches no voice is ignored, so a caller may hold on to one after
// its sound has ended.
std::uint32_t AudioMixer::play(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                               bool loop) {
    if (!clip || clip->samples.empty()) return 0;
    // New voices go to the back, so the front one is the oldest; a looping voice gives way like
    // the others.
    if (static_cast<int>(voices_.size()) >= kMaxVoices) voices_.erase(voices_.begin());
    const std::uint32_t id = nextId_++;
    // The counter skips 0 when it wraps, because 0 tells the caller that nothing was started.
    if (nextId_ == 0) nextId_ = 1;
    voices_.push_back({id, std::move(clip), 0.0, std::max(volume, 0.f), pitch, loop});
    return id;
}

void AudioMixer::stop(std::uint32_t voice) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) { return v.id == voice; }),
                  voices_.end());
}

bool AudioMixer::playing(std::uint32_t voice) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.id == voice; });
}

void AudioMixer::setVolume(std::uint32_t voice, float volume) {
    for (auto& v : voices_)
        if (v.id == voice) v.volume = std::max(volume, 0.f);
}

void AudioMixer::setPitch(std::uint32_t voice, float pitch) {
    for (auto& v : voices_)
        if (v.id == voice) v.pitch = pitch;
}

void AudioMixer::mix(float* out, int frames, int channels) {
    if (frames <= 0 || channels <= 0) return;
    scratch_.assign(static_cast<std::size_t>(frames), 0.f);
    for (auto& v : voices_) {
        const auto& s = v.clip->samples;
        const auto n = static_cast<double>(s.size());
        // A pitch of 0 or below would stand still or run backwards: treat it as silence.
        const double step =
            std::max(0.0, static_cast<double>(v.pitch)) * v.clip->sampleRate / outputRate_;
        // A silenced voice keeps its position and its slot, and goes on from there once its pitch
        // is raised.
        if (step <= 0) continue;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= n) {
                if (!v.loop) break;
                // Keeps the fraction across the seam: with 100 samples, position 100.5 becomes
                // 0.5.
                v.position = std::fmod(v.position, n);
            }
            const auto i0 = static_cast<std::size_t>(v.position);
            // At the last sample a loop blends towards sample 0, while a one-shot holds its value
            // instead of reading past the end.
            const std::size_t i1 = i0 + 1 < s.size() ? i0 + 1 : (v.loop ? 0 : i0);
            const float t = static_cast<float>(v.position - static_cast<double>(i0));
            scratch_[static_cast<std::size_t>(i)] += (s[i0] + (s[i1] - s[i0]) * t) * v.volume;
            v.position += step;
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) {
                                     return !v.loop && v.position >= static_cast<double>(
                                                                         v.clip->samples.size());
                                 }),
                  voices_.end());
    for (int i = 0; i < frames; ++i) {
        // Soft limit: transparent for quiet signals, never beyond ±1 when many voices pile up.
        const float x = scratch_[static_cast<std::size_t>(i)] * master_;
        const float a = std::abs(x);
        // The two branches meet at 0.6 with the same slope; a magnitude of 1 comes out as 0.6 +
        // 0.4 × tanh(1), about 0.90.
        const float c =
            a <= 0.6f ? x : std::copysign(0.6f + 0.4f * std::tanh((a - 0.6f) / 0.4f), x);
        for (int ch = 0; ch < channels; ++ch) out[i * channels + ch] = c;
    }
}

}  // namespace platform
