// Sounds and haptics: the stored vibration choice and its indicators, the board's pop and merge,
// and the hit sound's pitch.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "board/MergeGrid.h"
#include "board/MergeManager.h"
#include "core/HapticsService.h"
#include "engine/probe.h"
#include "presentation/SFXManager.h"
#include "test_support/temp_dir.h"

using engine::AudioSource;
using engine::World;

namespace {

struct SoundWorld {
    // `stored`: the "vibration" value in the stored settings before the level starts, if any.
    explicit SoundWorld(std::optional<int> stored) : world(optionsFor(dir)) {
        // The value has to be stored before the component starts and reads it. With no value the
        // key stays absent, as on a first run.
        if (stored) world.settings().setInt("vibration", *stored);
        auto& o = world.createObject("SFX");
        o.setTag("SFXManager");
        sfx = &o.addComponent<SFXManager>();
        on = &world.createObject("VibrationOn");
        off = &world.createObject("VibrationOff");
        sfx->vibrationOn = on;
        sfx->vibrationOff = off;
        auto source = [&](const char* name) {
            return &world.createObject(name, &o.transform()).addComponent<AudioSource>();
        };
        hit = source("Hit");
        pop = source("Pop");
        merge = source("Merge");
        // Each source gets a clip so that it has something to play; the tests then compare play
        // counts.
        for (auto* s : {hit, pop, merge}) s->clip = "beep";
        sfx->hitSfx = hit;
        sfx->popSfx = pop;
        sfx->mergeSfx = merge;
        // This frame lets the manager start, so the indicators and the event listeners are ready
        // when the constructor returns.
        world.frame(1.f / 60);
    }
    // It is static because the member initialiser calls it before the world exists. The folder of
    // its own keeps one test's stored vibration value from reaching another.
    static engine::WorldOptions optionsFor(const TempDir& d) {
        engine::WorldOptions o = quietWorld();
        o.dataFolder = d.path();
        return o;
    }
    // Only light impacts count here; tests that care about the other presets compare the whole
    // played() list.
    std::size_t taps() { return haptics().count(HapticPreset::LightImpact); }
    RecordingHaptics& haptics() { return *world.service<HapticsService>().recording(); }

    // The folder must be declared before the world: members are built in this order, and the
    // world's options need its path. Destruction runs in reverse, so the folder outlives the world
    // using it.
    TempDir dir;
    World world;
    SFXManager* sfx = nullptr;
    engine::GameObject* on = nullptr;
    engine::GameObject* off = nullptr;
    AudioSource* hit = nullptr;
    AudioSource* pop = nullptr;
    AudioSource* merge = nullptr;
};

}  // namespace

TEST(SFXManager, TheStoredVibrationKeyDecidesTheStart) {
    struct Case {
        std::optional<int> stored;
        bool vibrate;
    };
    // Only a missing key or exactly 1 means on. The 2 shows that the stored value is not treated
    // as true merely for being other than zero.
    for (Case c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        SCOPED_TRACE(c.stored ? *c.stored : -1);
        SoundWorld w(c.stored);
        EXPECT_EQ(w.on->activeSelf(), c.vibrate);
        EXPECT_EQ(w.off->activeSelf(), !c.vibrate);
        EXPECT_TRUE(w.haptics().played().empty());  // no tap at start-up
        // The first run writes nothing until the player uses the switch.
        EXPECT_EQ(w.world.settings().hasKey("vibration"), c.stored.has_value());
        // A cell added to the board plays the pop sound in every case, but taps only with
        // vibration on.
        MergeGrid::addCellEvent.raise();
        EXPECT_EQ(w.taps(), c.vibrate ? 1u : 0u);
        EXPECT_EQ(w.pop->playCount(), 1);
    }
}

TEST(SFXManager, TurningVibrationOffSilencesHapticsButNotSounds) {
    SoundWorld w(std::nullopt);
    w.sfx->TurnOnVibration(false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(w.world.settings().getInt("vibration", -1), 0);
    EXPECT_FALSE(w.on->activeSelf());
    EXPECT_TRUE(w.off->activeSelf());
    MergeManager::mergeEvent.raise();
    MergeGrid::addCellEvent.raise();
    w.sfx->HitSfx();
    w.sfx->VibrateHeavy();
    EXPECT_TRUE(w.haptics().played().empty());
    EXPECT_EQ(w.merge->playCount(), 1);
    EXPECT_EQ(w.pop->playCount(), 1);
    EXPECT_EQ(w.hit->playCount(), 1);

    w.sfx->TurnOnVibration(true);
    EXPECT_EQ(w.world.settings().getInt("vibration", -1), 1);
    EXPECT_TRUE(w.on->activeSelf());
    EXPECT_FALSE(w.off->activeSelf());
    // Switching vibration on gives one light tap at once as a sample, and nothing from the silent
    // stretch is played late.
    EXPECT_EQ(w.haptics().played(), std::vector<HapticPreset>{HapticPreset::LightImpact});
    w.sfx->VibrateSoft();
    w.sfx->VibrateHeavy();
    w.sfx->VibrateFail();
    // The list is compared in full, so each call must add exactly one preset, in call order.
    EXPECT_EQ(w.haptics().played(),
              (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::SoftImpact,
                                         HapticPreset::HeavyImpact, HapticPreset::Failure}));
}

TEST(SFXManager, EveryHitDrawsAFreshPitchInRange) {
    SoundWorld w(std::nullopt);
    // A set drops repeats, so ten entries after ten hits mean that no pitch came up twice.
    std::set<float> pitches;
    for (int i = 0; i < 10; ++i) {
        w.sfx->HitSfx();
        EXPECT_GE(w.hit->pitch, 1.25f);
        EXPECT_LE(w.hit->pitch, 2.0f);
        pitches.insert(w.hit->pitch);
    }
    EXPECT_EQ(pitches.size(), 10u);
    EXPECT_EQ(w.hit->playCount(), 10);
    // With no stored value vibration is on, so each hit also gives one light tap.
    EXPECT_EQ(w.taps(), 10u);
}
