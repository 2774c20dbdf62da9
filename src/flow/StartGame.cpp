// Pause and resume through the running world's time scale.
#include "flow/StartGame.h"

#include "engine/world.h"

using Tovik::Common::StartGame;

HOLDFAST_REGISTER_COMPONENT_AS(StartGame, "StartGame");

void StartGame::Reflect(engine::TypeBuilder<StartGame>& t) {
    t.op("PauseGame", &StartGame::PauseGameBinding)
        .op("UnPauseGame", &StartGame::UnPauseGameBinding);
}

void StartGame::PauseGame() {
    engine::World::current().time().timeScale = 0.0f;
}
void StartGame::UnPauseGame() {
    // Sets 1 whatever the scale was before, so an earlier slow-down is not restored; PauseMenu, by
    // contrast, remembers the old value and puts it back.
    engine::World::current().time().timeScale = 1.0f;
}
