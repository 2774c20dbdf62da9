// The starting screen: loads the saved game state and replaces the starting scene with the level
// it names.
#pragma once

#include <string>

#include "engine/game_object.h"

namespace Tovik::Common {

class StartingScreen : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<StartingScreen>& t);

    void Start() override;

  private:
    bool IsLevel(const std::string& scene);
};

}  // namespace Tovik::Common
