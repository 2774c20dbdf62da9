// The world's audio system: the clip lengths (filled by the platform mixer at start-up; headless,
// a default table of the game's clips), the sources playing now, and the hooks through which the
// mixer hears plays and stops. Playback follows real time times the pitch, as sound does.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/system.h"

namespace engine {

class AudioSource;

class AudioSystem final : public System {
  public:
    static constexpr FrameSlot kSlot = FrameSlot::Audio;
    explicit AudioSystem(World& world);

    // Length in seconds of a clip; clips nobody described last kUnknownClipLength.
    float clipLength(const std::string& clip) const;
    void setClipLength(const std::string& clip, float seconds);
    static constexpr float kUnknownClipLength = 1.f;

    // The mixer's hooks: called when a source starts (or restarts) and when it stops.
    std::function<void(AudioSource&)> onPlay;
    std::function<void(AudioSource&)> onStop;

    void started(AudioSource& s);
    void stopped(AudioSource& s);
    void lateAdvance(float dt, float realDt) override;
    int playingCount() const { return static_cast<int>(playing_.size()); }

  private:
    std::map<std::string, float> lengths_;
    static constexpr std::size_t kPlayingAtOnce = 64;  // room made up front for the sources playing
    std::vector<Handle<AudioSource>> playing_;
};

}  // namespace engine
