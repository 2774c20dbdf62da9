// The wave shown is the one on the lane (the first before any has come); a trickle has no waves.
#include "defence/WaveProgressText.h"

#include <algorithm>

#include "defence/EnemySpawner.h"

HOLDFAST_REGISTER_COMPONENT(WaveProgressText);

void WaveProgressText::Reflect(engine::TypeBuilder<WaveProgressText>& t) {
    t.field("spawner", &WaveProgressText::spawner).field("label", &WaveProgressText::label);
}

void WaveProgressText::LateUpdate() {
    const EnemySpawner* s = spawner.get();
    engine::Text* text = label.get();
    if (!s || !text) return;
    std::string shown;
    if ((s->standard || s->mix) && s->waveCount > 0) {
        const int current = std::clamp(s->WavesStarted(), 1, s->waveCount);
        shown = "wave " + std::to_string(current) + "/" + std::to_string(s->waveCount);
    }
    if (text->text != shown) text->text = shown;
}
