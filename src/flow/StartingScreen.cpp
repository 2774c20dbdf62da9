// Start-up: load the game state, then the level scene it names.
#include "flow/StartingScreen.h"

#include "engine/world.h"
#include "flow/GameManager.h"

using Tovik::Common::StartingScreen;

HOLDFAST_REGISTER_COMPONENT_AS(StartingScreen, "StartingScreen");

namespace Tovik::Common {

void StartingScreen::Reflect(engine::TypeBuilder<StartingScreen>&) {}

void StartingScreen::Start() {
    GameManager& game = GameManager::Instance();
    game.LoadGame();
    // A saved level that no longer exists (renamed, removed) would leave the player on the
    // starting screen for good; the first level is the way back in.
    if (!world().sceneExists(game.currentLevel)) {
        world().log().errorf("StartingScreen: no level scene \"{}\"; starting \"{}\"",
                             game.currentLevel, game.firstLevel);
        game.currentLevel = game.firstLevel;
    }
    world().loadScene(game.currentLevel);
}

}  // namespace Tovik::Common
