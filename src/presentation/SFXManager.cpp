// Sounds through the scene's audio sources, haptics through the world's haptics presets.
#include "presentation/SFXManager.h"

#include "board/MergeGrid.h"
#include "board/MergeManager.h"
#include "core/HapticsService.h"
#include "engine/world.h"

// Plays sounds through audio source handles and sends haptic presets when the player's choice
// allows them. Start loads that choice, sets the indicators and then subscribes to the merge and
// added-cell events, which run MergeSfx and PopSfx. Haptics all pass through Vibrate, which checks
// _vibrate; sounds do not depend on that flag.
HOLDFAST_REGISTER_COMPONENT(SFXManager);

namespace {
constexpr const char* kVibrationKey = "vibration";

// A source left unset in the scene is silently skipped.
void PlaySource(const engine::Handle<engine::AudioSource>& source) {
    if (source) source->Play();
}
}  // namespace

void SFXManager::Reflect(engine::TypeBuilder<SFXManager>& t) {
    t.field("vibrationOn", &SFXManager::vibrationOn)
        .field("vibrationOff", &SFXManager::vibrationOff)
        .field("hitSfx", &SFXManager::hitSfx)
        .field("glassSfx", &SFXManager::glassSfx)
        .field("stoneSfx", &SFXManager::stoneSfx)
        .field("woodSfx", &SFXManager::woodSfx)
        .field("popSfx", &SFXManager::popSfx)
        .field("mergeSfx", &SFXManager::mergeSfx)
        .field("winSfx", &SFXManager::winSfx)
        .field("buttonSfx", &SFXManager::buttonSfx)
        .field("eatSfx", &SFXManager::eatSfx)
        .field("collectSfxPool", &SFXManager::collectSfxPool)
        .readOnly("_vibrate", &SFXManager::_vibrate);
    t.op("VibrateLight", &SFXManager::VibrateLight)
        .op("VibrateSoft", &SFXManager::VibrateSoft)
        .op("VibrateHeavy", &SFXManager::VibrateHeavy)
        .op("VibrateFail", &SFXManager::VibrateFail)
        .op("MergeSfx", &SFXManager::MergeSfx)
        .op("PopSfx", &SFXManager::PopSfx)
        .op("HitSfx", &SFXManager::HitSfx)
        .op("TurnOnVibration", &SFXManager::TurnOnVibration);
}

void SFXManager::Start() {
    engine::Settings& settings = world().settings();
    // With nothing stored, vibration is on. A stored 1 also means on, and any other number means
    // off.
    _vibrate = !settings.hasKey(kVibrationKey) || settings.getInt(kVibrationKey) == 1;
    ShowIndicators();
    MergeManager::mergeEvent.add(this, &SFXManager::MergeSfx);
    MergeGrid::addCellEvent.add(this, &SFXManager::PopSfx);
}

// The two objects get opposite states, and each is optional, so a scene may show only one of them.
void SFXManager::ShowIndicators() {
    if (vibrationOn) vibrationOn->setActive(_vibrate);
    if (vibrationOff) vibrationOff->setActive(!_vibrate);
}

// The single gate for haptics: the public Vibrate methods only pick a preset, so switching
// _vibrate off silences them all.
void SFXManager::Vibrate(HapticPreset preset) {
    if (_vibrate) HapticsService::of(world()).Play(preset);
}

void SFXManager::VibrateLight() {
    Vibrate(HapticPreset::LightImpact);
}
void SFXManager::VibrateSoft() {
    Vibrate(HapticPreset::SoftImpact);
}
void SFXManager::VibrateHeavy() {
    Vibrate(HapticPreset::HeavyImpact);
}
void SFXManager::VibrateFail() {
    Vibrate(HapticPreset::Failure);
}

void SFXManager::MergeSfx() {
    VibrateLight();
    PlaySource(mergeSfx);
}

void SFXManager::PopSfx() {
    VibrateLight();
    PlaySource(popSfx);
}

void SFXManager::HitSfx() {
    VibrateLight();
    // Checked after the tap, so a hit is still felt when no hit sound is assigned.
    if (!hitSfx) return;
    // Set before Play so that this hit already sounds at the new pitch; repeated hits then do not
    // all sound alike.
    hitSfx->pitch = world().random().range(1.25f, 2.0f);
    hitSfx->Play();
}

// The flag is updated before the indicators and the tap because both read _vibrate; tapping first
// would be blocked by the old value when turning vibration on.
void SFXManager::TurnOnVibration(bool flag) {
    world().settings().setInt(kVibrationKey, flag ? 1 : 0);
    _vibrate = flag;
    ShowIndicators();
    if (_vibrate) VibrateLight();
}
