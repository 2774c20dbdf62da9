// Listens to the game's win and loss channels for the scene.
#include "presentation/LevelOutcomeEvents.h"

#include "core/EnemySpawnerChannels.h"
#include "core/WallChannels.h"

HOLDFAST_REGISTER_COMPONENT(LevelOutcomeEvents);

void LevelOutcomeEvents::Reflect(engine::TypeBuilder<LevelOutcomeEvents>& t) {
    t.field("onWin", &LevelOutcomeEvents::onWin).field("onLoss", &LevelOutcomeEvents::onLoss);
}

void LevelOutcomeEvents::Start() {
    EnemySpawnerChannels::finishLevelEvent.add(this, &LevelOutcomeEvents::Won);
    WallChannels::levelFailEvent.add(this, &LevelOutcomeEvents::Lost);
}
