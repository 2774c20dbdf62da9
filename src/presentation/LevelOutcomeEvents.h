// Scene bindings run when the level is won (the last walker is gone) or lost (the last wall has
// fallen): what the scene shows then, emojis and the camera, without game code deciding it.
#pragma once

#include "core/Channel.h"
#include "engine/game_object.h"

class LevelOutcomeEvents : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<LevelOutcomeEvents>& t);

    Channel<> onWin;
    Channel<> onLoss;

    void Start() override;

  private:
    void Won() { onWin.raise(); }
    void Lost() { onLoss.raise(); }
};
