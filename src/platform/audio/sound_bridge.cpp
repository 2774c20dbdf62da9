// SoundBridge: from audio source components to mixer voices.
#include "platform/audio/sound_bridge.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/world.h"
#include "platform/audio/audio_output.h"

namespace platform {

// Turns start and stop notices from the audio system into voices of the output, and remembers
// which source owns which voice. Between notices, the frame update copies volume and pitch to the
// voices and forgets those that ended. The callbacks capture this object, so the destructor has to
// unhook them.
SoundBridge::SoundBridge(engine::World& world, AudioOutput& output)
    : world_(world), output_(output) {
    auto& audio = world_.system<engine::AudioSystem>();
    // Sources play for as long as the sound we make lasts, heard or not.
    for (const auto& c : clips_.all()) audio.setClipLength(c->name, c->seconds());
    // Lengths are filed by name, so a source that uses a synonym needs its own entry.
    for (const char* alias : {"click", "collect", "chime", "thud", "fanfare"})
        if (auto c = clips_.find(alias)) audio.setClipLength(alias, c->seconds());
    audio.onPlay = [this](engine::AudioSource& s) { started(s); };
    audio.onStop = [this](engine::AudioSource& s) { stopped(s); };
}

SoundBridge::~SoundBridge() {
    // The system is looked up again because it may already be gone.
    if (auto* audio = world_.findSystem<engine::AudioSystem>()) {
        audio->onPlay = nullptr;
        audio->onStop = nullptr;
    }
    output_.stopAll();
}

float SoundBridge::loudness(const engine::AudioSource& s) {
    // Muting only sets the volume to 0: the voice runs on, and unmuting is heard from the point it
    // has reached.
    return s.mute ? 0.f : std::clamp(s.volume, 0.f, 1.f);
}

void SoundBridge::started(engine::AudioSource& s) {
    stopped(s);  // a source that plays again starts over
    auto clip = clips_.find(s.clip);
    if (!clip) {
        // The insert succeeds only the first time, so each unknown name is logged once.
        if (unknown_.insert(s.clip).second)
            world_.log().warningf("no sound for the clip \"{}\"", s.clip);
        return;
    }
    const std::uint32_t voice = output_.play(std::move(clip), loudness(s), s.pitch, s.loop);
    // With 0 nothing is sounding, so there is no voice to follow.
    if (voice) voices_.push_back({engine::Handle<engine::AudioSource>(&s), voice});
}

void SoundBridge::stopped(engine::AudioSource& s) {
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.source.get() != &s) return false;
        output_.stop(v.voice);
        return true;
    });
}

void SoundBridge::update() {
    std::erase_if(voices_, [&](const Voice& v) {
        const engine::AudioSource* s = v.source.get();
        if (!s || !output_.playing(v.voice)) {
            // For a voice that ended by itself this finds nothing and does no harm.
            output_.stop(v.voice);  // the source is gone: so is its sound
            return true;
        }
        output_.setVolume(v.voice, loudness(*s));
        output_.setPitch(v.voice, s->pitch);
        return false;
    });
}

}  // namespace platform
