// The win sequence: when the last living enemy is gone, hide the play screen, fire the finish
// particles and show the win screen. The last wall falling before the win screen is up makes the
// level a loss instead.
#pragma once

#include <vector>

#include "engine/game_object.h"
#include "engine/render/particle_system.h"

class FinishLevel : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<FinishLevel>& t);

    engine::Handle<engine::GameObject> startUI;
    engine::Handle<engine::GameObject> FinishUI;
    std::vector<engine::Handle<engine::ParticleSystem>> finishParticles;

    void LevelEnd();

    void Start() override;

  private:
    engine::Routine WinSequence();
    void LevelLost();

    bool _lost = false;
};
