// Sound: the mixer's volume, pitch and limits; the synthesized clips; no device, no trouble.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/synth_clips.h"

namespace {

// Drives the mixer with clips whose output can be worked out by hand, then checks the synthesized
// effects and the output that owns the device. Mixer tests set the master volume to 1, start
// voices with play, and pull mono frames through mix, which is what moves the voices on. The clip
// tests look effects up by name, including the names stored in the weapon templates. The last test
// opens the output with an unusable driver and checks that later calls do no harm.
std::shared_ptr<const platform::AudioClip> constantClip(int samples, float value, int rate = 1000) {
    auto c = std::make_shared<platform::AudioClip>();
    c->sampleRate = rate;
    c->samples.assign(static_cast<std::size_t>(samples), value);
    return c;
}

std::vector<float> mixMono(platform::AudioMixer& m, int frames) {
    // The buffer starts at 99, a level no test expects, so frames that mix fails to write show up
    // as wrong instead of passing as silence.
    std::vector<float> out(static_cast<std::size_t>(frames), 99.f);
    m.mix(out.data(), frames, 1);
    return out;
}

TEST(AudioMixer, PitchChangesHowFastAClipPlaysThrough) {
    struct Case {
        float pitch;
        // The clip and the mixer both run at 1000 Hz, so only pitch changes the length: 100
        // samples last 100 / 2 = 50 frames at pitch 2 and 100 / 0.5 = 200 at pitch 0.5. The 400
        // frames mixed outlast the slowest case, so the voice has ended by the check below.
        int framesHeard;
    } cases[] = {{1.f, 100}, {2.f, 50}, {0.5f, 200}};
    for (const auto& c : cases) {
        platform::AudioMixer m(1000);
        m.setMasterVolume(1);
        const auto voice = m.play(constantClip(100, 0.25f), 1.f, c.pitch);
        const auto out = mixMono(m, 400);
        int heard = 0;
        // Counting nonzero samples measures the length only because the clip holds a constant 0.25
        // with no zeros of its own.
        for (float s : out) heard += s != 0.f;
        EXPECT_NEAR(heard, c.framesHeard, 1) << "pitch " << c.pitch;
        EXPECT_FALSE(m.playing(voice));  // finished voices are dropped
    }
}

TEST(AudioMixer, VolumesScaleAndVoicesSumWithoutPassingFullScale) {
    platform::AudioMixer m(1000);
    m.setMasterVolume(1);
    m.play(constantClip(10, 0.5f), 0.5f, 1.f);
    // Clip level 0.5 times voice volume 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(mixMono(m, 1)[0], 0.25f);  // quiet signals pass unchanged
    for (int i = 0; i < 40; ++i) m.play(constantClip(10, 1.f), 1.f, 1.f);
    EXPECT_LE(m.voiceCount(), platform::AudioMixer::kMaxVoices);
    // The clips last ten frames, so five more keep the voices sounding and leave no silent tail to
    // fail the lower bound.
    const auto loud = mixMono(m, 5);
    for (float s : loud) {
        EXPECT_LE(s, 1.f);
        EXPECT_GT(s, 0.9f);
    }
}

TEST(AudioMixer, ResamplesBetweenTheClipsRateAndTheOutputs) {
    // A ramp at 1000 Hz played at 2000 Hz: every other output sample falls between two inputs.
    auto c = std::make_shared<platform::AudioClip>();
    c->sampleRate = 1000;
    c->samples = {0.f, 0.2f, 0.4f};
    platform::AudioMixer m(2000);
    m.setMasterVolume(1);
    m.play(c, 1.f, 1.f);
    const auto out = mixMono(m, 4);
    // Output frame 1 sits at input position 0.5, halfway between 0 and 0.2; frame 3 sits at 1.5,
    // halfway between 0.2 and 0.4.
    EXPECT_NEAR(out[1], 0.1f, 1e-5f);
    EXPECT_NEAR(out[2], 0.2f, 1e-5f);
    EXPECT_NEAR(out[3], 0.3f, 1e-5f);
}

TEST(SynthClips, EveryEffectExistsIsAudibleAndFindsByItsSceneName) {
    platform::SynthClips clips(22050);
    for (const char* name :
         {"pop", "merge", "hit", "glass", "stone", "wood", "win", "button", "eat", "coin", "knife",
          "axe", "pistol", "shotgun", "smg", "rifle", "rocket", "plasma"}) {
        const auto c = clips.find(name);
        ASSERT_TRUE(c) << name;
        EXPECT_GT(c->seconds(), 0.03f) << name;
        EXPECT_LT(c->seconds(), 2.f) << name;
        float peak = 0;
        for (float s : c->samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.5f) << name;
        EXPECT_LE(peak, 1.f) << name;
    }
    EXPECT_EQ(clips.find("popSfx"), clips.find("pop"));
    EXPECT_EQ(clips.find("Button Click"), clips.find("button"));
    EXPECT_EQ(clips.find("collect"), clips.find("coin"));
    EXPECT_EQ(clips.find("explosion"), nullptr);
}

// A player tells the soldiers' weapons apart by ear: each weapon template carries its own shot
// sound, one the mixer can play, and no two kinds share one.
TEST(SynthClips, EachWeaponKindSoundsItsOwnShot) {
    platform::SynthClips clips(22050);
    std::set<std::string> heard;
    for (int power = 1; power <= 8; ++power) {
        const std::string file = std::string(HOLDFAST_ASSETS_DIR) + "/templates/Weapon" +
                                 std::to_string(power) + ".json";
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        const nlohmann::json weapon = nlohmann::json::parse(in);
        const std::string id = weapon["components"][0]["fields"]["shotSound"]["id"];
        std::string clip;
        // The weapon's shotSound field holds only an id; the clip name is in the first component
        // of the child with that id.
        for (const auto& child : weapon["children"])
            if (child.value("id", "") == id) clip = child["components"][0]["fields"]["clip"];
        EXPECT_TRUE(clips.find(clip)) << file << ": " << clip;
        EXPECT_TRUE(heard.insert(clip).second) << file << " shares " << clip;
    }
}

TEST(AudioOutput, WithoutADeviceEverythingIsSilentlyAccepted) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::Log log(false);
    platform::AudioOutput out;
    EXPECT_FALSE(out.open(log));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no sound"));
    platform::SynthClips clips(8000);
    EXPECT_EQ(out.play(clips.find("pop"), 1, 1), 0u);
    // Voice 0 is what play returned for no voice, so callers may pass it on without checking.
    out.setPitch(0, 2);
    out.stopAll();
    // The environment belongs to the whole process, so the driver name is removed before other
    // tests open audio.
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
