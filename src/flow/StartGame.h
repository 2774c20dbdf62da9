// Pausing and resuming the game: the engine's time scale to 0 and back to 1.
#pragma once

#include "engine/game_object.h"

namespace Tovik::Common {

// Stateless. The operations are static; a StartGame component on any object offers them to scene
// bindings, which need a receiver.
class StartGame : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<StartGame>& t);

    static void PauseGame();
    static void UnPauseGame();

  private:
    void PauseGameBinding() { PauseGame(); }
    void UnPauseGameBinding() { UnPauseGame(); }
};

}  // namespace Tovik::Common
