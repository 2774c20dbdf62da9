// SoundBridge: from audio source components to mixer voices.
#include "platform/sound_bridge.h"

#include "engine/world.h"
#include "platform/audio_output.h"

namespace platform {

void SoundBridge::update(engine::World& /*world*/) {}

}  // namespace platform
