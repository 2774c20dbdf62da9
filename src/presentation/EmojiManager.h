// Four emoji effects over a group (the soldiers), played by name.
#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/render/particle_system.h"

namespace Tovik::Common {

class EmojiManager : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<EmojiManager>& t);

    engine::Handle<engine::ParticleSystem> happy;
    engine::Handle<engine::ParticleSystem> derp;
    engine::Handle<engine::ParticleSystem> cool;
    engine::Handle<engine::ParticleSystem> disappointed;

    // "happy", "derp", "cool" or "disappointed", exactly; any other name plays happy.
    void PlayEmoji(const std::string& emoji);
};

}  // namespace Tovik::Common
