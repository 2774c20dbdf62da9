// Later levels get harder: a counter kept in the stored settings adds waves and walkers to the
// spawner on the same object.
#pragma once

#include "engine/game_object.h"

class EnemySpawner;

class EnemySpawnerRandomizer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<EnemySpawnerRandomizer>& t);

    // Stores the counter this level ran with, plus one (bound in the scene, at a win say).
    void IncreaseRandomCounter();

    void Start() override;

  private:
    int counter = 0;
    engine::Handle<EnemySpawner> spawner;
};
