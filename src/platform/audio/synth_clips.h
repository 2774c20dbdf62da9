// The game's sound effects, synthesized at start-up so that no sound files ship: pop, merge
// chime, hit thud, glass, stone, wood, win fanfare, button click, eat, coin collect.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

class SynthClips {
  public:
    explicit SynthClips(int sampleRate = 44100);

    // The clip for a name a scene gives an audio source: one of the names above, matched without
    // case, spaces, underscores or a "Sfx"/"Sound" suffix, and a few synonyms ("click" is the
    // button, "collect" the coin, "chime" the merge, "thud" the hit, "fanfare" the win).
    // nullptr for anything else.
    std::shared_ptr<const AudioClip> find(std::string_view name) const;
    const std::vector<std::shared_ptr<const AudioClip>>& all() const { return clips_; }

  private:
    std::vector<std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace platform
