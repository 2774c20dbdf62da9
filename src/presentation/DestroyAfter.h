// Removes its object a fixed time after it starts: one-shot effects that nothing else clears up.
#pragma once

#include "engine/game_object.h"

class DestroyAfter : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<DestroyAfter>& t);

    float lifetime = 1.0f;  // seconds of game time

    void Start() override;

  private:
    engine::Routine Expire();
};
