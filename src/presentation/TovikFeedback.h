// A set of particle effects that play and stop together.
#pragma once

#include <vector>

#include "engine/game_object.h"
#include "engine/render/particle_system.h"

namespace Tovik::Common {

class TovikFeedback : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<TovikFeedback>& t);

    std::vector<engine::Handle<engine::ParticleSystem>> particleSystems;

    void Play();
    void Stop();
};

}  // namespace Tovik::Common
