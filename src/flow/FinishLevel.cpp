// The win sequence: startUI off at once, particles 0.1 s later, the win screen 0.1 s after that.
#include "flow/FinishLevel.h"

#include "core/EnemySpawnerChannels.h"
#include "core/WallChannels.h"

// Answers the spawner's finish event with a routine, so the timed steps spread over later frames
// while the code that raised the event carries on.
HOLDFAST_REGISTER_COMPONENT(FinishLevel);

void FinishLevel::Reflect(engine::TypeBuilder<FinishLevel>& t) {
    t.field("startUI", &FinishLevel::startUI)
        .field("FinishUI", &FinishLevel::FinishUI)
        .field("finishParticles", &FinishLevel::finishParticles);
    t.op("LevelEnd", &FinishLevel::LevelEnd);
}

void FinishLevel::Start() {
    EnemySpawnerChannels::finishLevelEvent.add(this, &FinishLevel::LevelEnd);
    WallChannels::levelFailEvent.add(this, &FinishLevel::LevelLost);
}

void FinishLevel::LevelEnd() {
    // A shot still in flight may kill the last walker after the loss: the level stays lost.
    if (_lost) return;
    startRoutine(WinSequence());
}

void FinishLevel::LevelLost() {
    const engine::GameObject* won = FinishUI.get();
    if (won && won->activeSelf()) return;  // the win is on screen: the level is won
    // The last walker can break the last wall as it dies: a win still on its way would put both
    // screens up at once, one button over the other.
    _lost = true;
    stopAllRoutines();
    if (engine::GameObject* ui = startUI.get()) ui->setActive(true);
}

engine::Routine FinishLevel::WinSequence() {
    // Handles are looked up at the moment of use, so an empty one skips its own step and the rest
    // of the sequence still runs.
    if (engine::GameObject* ui = startUI.get()) ui->setActive(false);
    co_await engine::seconds(0.1f);
    for (const auto& particles : finishParticles)
        if (engine::ParticleSystem* p = particles.get()) p->play();
    co_await engine::seconds(0.1f);
    if (engine::GameObject* ui = FinishUI.get()) ui->setActive(true);
}
