// The level's sound effects and haptic taps, and the player's vibration on/off choice.
#pragma once

#include "core/Haptics.h"
#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "presentation/ObjectPool.h"

class SFXManager : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<SFXManager>& t);

    engine::Handle<engine::GameObject> vibrationOn;   // shown while vibration is on
    engine::Handle<engine::GameObject> vibrationOff;  // shown while it is off
    engine::Handle<engine::AudioSource> hitSfx;
    engine::Handle<engine::AudioSource> glassSfx;
    engine::Handle<engine::AudioSource> stoneSfx;
    engine::Handle<engine::AudioSource> woodSfx;
    engine::Handle<engine::AudioSource> popSfx;
    engine::Handle<engine::AudioSource> mergeSfx;
    engine::Handle<engine::AudioSource> winSfx;
    engine::Handle<engine::AudioSource> buttonSfx;
    engine::Handle<engine::AudioSource> eatSfx;
    engine::Handle<Tovik::Common::ObjectPool> collectSfxPool;

    void VibrateLight();
    void VibrateSoft();
    void VibrateHeavy();
    void VibrateFail();
    void MergeSfx();
    void PopSfx();
    // A light tap and the hit sound at a fresh pitch between 1.25 and 2.
    void HitSfx();
    // Stores the choice under "vibration" and shows its indicator; turning on taps once.
    void TurnOnVibration(bool flag);

    void Start() override;

  private:
    void Vibrate(HapticPreset preset);
    void ShowIndicators();

    bool _vibrate = true;
};
