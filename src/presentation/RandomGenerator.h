// A random prop: one object of the list, chosen when the level starts, placed where this stands.
#pragma once

#include <vector>

#include "engine/game_object.h"

class RandomGenerator : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<RandomGenerator>& t);

    std::vector<engine::Handle<engine::GameObject>> objects;

    void Start() override;
};
