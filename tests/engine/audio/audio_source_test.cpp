// Audio sources: play restarts, clip lengths and pitch, looping, counting, the mixer's hooks.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/probe.h"

using engine::AudioSource;
using engine::AudioSystem;
using engine::World;

namespace {
constexpr float kDt = 1.f / 64;
// The source is made on its own object and is not started, so each test decides when play is
// called and what is set before it.
AudioSource& source(World& w, const char* clip) {
    auto& s = w.createObject("Sfx").addComponent<AudioSource>();
    s.clip = clip;
    return s;
}
}  // namespace

TEST(AudioSource, PlaysForItsClipLengthAtItsPitchAndRestartsWhenPlayedAgain) {
    World w(quietWorld());
    auto& sys = w.system<AudioSystem>();
    // A fixed length makes the timing below exact: 0.25 s is 16 frames of 1/64 s, so 8 frames
    // reach 0.125 s.
    sys.setClipLength("hit", 0.25f);
    auto& hit = source(w, "hit");
    hit.play();
    EXPECT_TRUE(hit.isPlaying());
    for (int i = 0; i < 8; ++i) w.frame(kDt);
    EXPECT_FLOAT_EQ(hit.time(), 0.125f);
    hit.play();  // starts over from the beginning
    EXPECT_EQ(hit.time(), 0);
    EXPECT_EQ(hit.playCount(), 2);
    hit.pitch = 2;  // twice as fast: an eighth of a second
    // At pitch 2 the 0.25 s clip takes 0.125 s, or 8 frames. After 7 it is still playing, and the
    // eighth ends it.
    for (int i = 0; i < 7; ++i) w.frame(kDt);
    EXPECT_TRUE(hit.isPlaying());
    w.frame(kDt);
    EXPECT_FALSE(hit.isPlaying());
    EXPECT_EQ(sys.playingCount(), 0);
}

TEST(AudioSource, RealTimeLoopingDefaultsAndRefusals) {
    World w(quietWorld());
    auto& music = source(w, "win");
    music.loop = true;
    music.play();
    w.time().timeScale = 0;  // sound does not stop with the game's clock
    for (int i = 0; i < 64 * 4; ++i) w.frame(kDt);
    EXPECT_TRUE(music.isPlaying());
    // Four seconds pass while the time scale is 0. The position stays below the clip's length
    // because a looping source wraps round instead of running on.
    EXPECT_LT(music.time(), w.system<AudioSystem>().clipLength("win"));
    for (const char* clip :
         {"pop", "merge", "hit", "glass", "stone", "wood", "win", "click", "eat", "coin"})
        EXPECT_LT(w.system<AudioSystem>().clipLength(clip), AudioSystem::kUnknownClipLength * 2);
    auto& none = source(w, "");
    // Playing with an empty clip name starts nothing and is not counted as a play.
    none.play();
    EXPECT_FALSE(none.isPlaying());
    EXPECT_EQ(none.playCount(), 0);
    auto& off = source(w, "pop");
    off.setEnabled(false);
    off.play();
    EXPECT_FALSE(off.isPlaying());
    // Of the two refused plays above, with no clip and on a disabled component, only one leaves a
    // line in the log.
    EXPECT_EQ(w.log().lines().size(), 1u);
    music.gameObject().setActive(false);  // deactivating stops it
    EXPECT_FALSE(music.isPlaying());
}

TEST(AudioSource, TheMixerHearsPlaysAndStopsAndTheDriverReadsTheFields) {
    World w(quietWorld());
    std::vector<std::string> heard;
    auto& sys = w.system<AudioSystem>();
    sys.onPlay = [&](AudioSource& s) { heard.push_back("play " + s.clip); };
    sys.onStop = [&](AudioSource& s) { heard.push_back("stop " + s.clip); };
    auto& pop = source(w, "pop");
    pop.play();
    // Half a second is enough for the clip to run out, so the stop is heard without any explicit
    // call to stop it.
    for (int i = 0; i < 32; ++i) w.frame(kDt);
    EXPECT_EQ(heard, (std::vector<std::string>{"play pop", "stop pop"}));
    const auto& type = pop.typeInfo();
    EXPECT_EQ(type.name, "AudioSource");
    for (const char* f : {"clip", "pitch", "playCount"}) EXPECT_NE(type.findField(f), nullptr) << f;
    // The operation is found by its name and called with no arguments. It goes through the same
    // counting as a direct play, so the count becomes 2.
    type.findOp("Play")->call(pop, {});
    EXPECT_EQ(pop.playCount(), 2);
}
