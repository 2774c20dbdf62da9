// Start-up: load the game state, then the level scene it names.
#include "flow/StartingScreen.h"

#include "engine/world.h"
#include "flow/GameManager.h"

using Tovik::Common::StartingScreen;

HOLDFAST_REGISTER_COMPONENT_AS(StartingScreen, "StartingScreen");

namespace Tovik::Common {

void StartingScreen::Reflect(engine::TypeBuilder<StartingScreen>&) {}

bool StartingScreen::IsLevel(const std::string& scene) {
    // Every level scene holds its level controller; no other scene does.
    return world().sceneHolds(scene, "LevelManager");
}

void StartingScreen::Start() {
    GameManager& game = GameManager::Instance();
    game.LoadGame();
    // A saved level that no longer exists (renamed, removed) would leave the player on the
    // starting screen for good, and a save naming a scene that is no level (this very one, say)
    // would lock them there; the first level is the way back in.
    if (game.currentLevel != game.firstLevel && !world().sceneExists(game.currentLevel)) {
        world().log().errorf("StartingScreen: no level scene \"{}\"; starting \"{}\"",
                             game.currentLevel, game.firstLevel);
        game.currentLevel = game.firstLevel;
    } else if (game.currentLevel != game.firstLevel && !IsLevel(game.currentLevel)) {
        world().log().warningf("StartingScreen: \"{}\" is not a level scene; starting \"{}\"",
                               game.currentLevel, game.firstLevel);
        game.currentLevel = game.firstLevel;
    }
    if (!IsLevel(game.currentLevel)) {
        world().log().errorf("StartingScreen: the first level \"{}\" is not a level scene",
                             game.currentLevel);
        return;
    }
    world().loadScene(game.currentLevel);
}

}  // namespace Tovik::Common
