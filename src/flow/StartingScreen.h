// The starting screen: loads the saved game state and replaces the starting scene with the level
// it names.
#pragma once

#include "engine/game_object.h"

namespace Tovik::Common {

class StartingScreen : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<StartingScreen>& t);

    void Start() override;
};

}  // namespace Tovik::Common
