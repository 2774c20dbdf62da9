// Audio system: clip lengths, playing sources and their advance.
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"

namespace engine {

// Sources enter a list when they start, and lateAdvance moves them on by real time against their
// clip's length. Stopping only calls the hook; the entry stays until the sweep that ends
// lateAdvance.
AudioSystem::AudioSystem(World& world)
    : System(world),
      // The game's effects, as long as the mixer's own versions of them.
      lengths_{{"pop", 0.25f}, {"merge", 0.45f}, {"hit", 0.2f},   {"glass", 0.6f}, {"stone", 0.5f},
               {"wood", 0.4f}, {"win", 1.5f},    {"click", 0.1f}, {"eat", 0.35f},  {"coin", 0.3f}} {
    playing_.reserve(kPlayingAtOnce);
}

float AudioSystem::clipLength(const std::string& clip) const {
    auto it = lengths_.find(clip);
    return it == lengths_.end() ? kUnknownClipLength : it->second;
}

void AudioSystem::setClipLength(const std::string& clip, float seconds) {
    // A negative length becomes 0, which ends even a looping clip at its next advance.
    lengths_[clip] = std::max(0.f, seconds);
}

void AudioSystem::started(AudioSource& s) {
    // A restarted source may still be listed; a second entry would advance it twice a frame.
    if (std::none_of(playing_.begin(), playing_.end(),
                     [&](const Handle<AudioSource>& h) { return h.get() == &s; }))
        playing_.emplace_back(&s);
    if (onPlay) onPlay(s);
}

void AudioSystem::stopped(AudioSource& s) {
    if (onStop) onStop(s);
}

void AudioSystem::lateAdvance(float, float realDt) {
    // A clip's end can reach onStop, which may start another source: the fixed count leaves that
    // one for the next frame, and indexing survives the vector's growth.
    const std::size_t n = playing_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (AudioSource* s = playing_[i].get(); s && s->isPlaying())
            s->advance(realDt, clipLength(s->clip));
    std::erase_if(playing_, [](const Handle<AudioSource>& h) {
        const AudioSource* s = h.get();
        return !s || !s->isPlaying();
    });
}

}  // namespace engine
