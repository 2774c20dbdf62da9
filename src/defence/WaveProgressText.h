// "wave 2/5" on the HUD: how far into the level's waves the player is.
#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/ui/text.h"

class EnemySpawner;

class WaveProgressText : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<WaveProgressText>& t);

    engine::Handle<EnemySpawner> spawner;
    engine::Handle<engine::Text> label;

    void LateUpdate() override;
};
