// The win sequence: startUI off at once, particles 0.1 s later, the win screen 0.1 s after that.
#include "flow/FinishLevel.h"

#include "core/EnemySpawnerChannels.h"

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
}

void FinishLevel::LevelEnd() {
    startRoutine(WinSequence());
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
