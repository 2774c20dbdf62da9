// Particle feedback: one-shot effect objects live as long as their longest start lifetime,
// effect sets play and stop together, emojis play by name.
#include <gtest/gtest.h>

#include "engine/probe.h"
#include "engine/render/particle_system.h"
#include "presentation/EmojiManager.h"
#include "presentation/FeedbackObject.h"
#include "presentation/TovikFeedback.h"

using engine::MinMaxFloat;
using engine::ParticleSystem;
using engine::World;

namespace {

// These tests attach particle systems to objects, add the component under test and step frames of
// 1/64 s. For the one-shot effects the lifetime is measured from outside, by counting frames until
// the object is gone. For effect sets and emojis the systems' own play counts and emission state
// are compared before and after a call. The counts are compared as differences, because a system
// may already have played in the set-up frame.
constexpr float kDt = 1.f / 64;

ParticleSystem& system(World& w, engine::GameObject& on, MinMaxFloat life) {
    auto& p = on.addComponent<ParticleSystem>();
    p.startLifetime = life;
    (void)w;
    return p;
}

// Seconds from the effect's first frame until its object is gone (checked frame by frame).
float lifeOf(World& w, engine::GameObject& effect) {
    // The handle turns false once the object is destroyed, whereas the plain reference must not be
    // used after that.
    engine::Handle<engine::GameObject> h = &effect;
    for (int frame = 1; frame <= 64 * 10; ++frame) {
        w.frame(kDt);
        // The first frame is age zero, so it is not counted: an object gone in frame 129 has lived
        // 128 / 64 = 2 s.
        if (!h) return (frame - 1) * kDt;
    }
    // Still there after ten seconds. -1 matches none of the expected lifetimes, so the test fails
    // instead of hanging.
    return -1;
}

}  // namespace

TEST(FeedbackObject, LivesExactlyItsLongestStartLifetimeFromItsFirstFrame) {
    struct Case {
        const char* name;
        std::vector<MinMaxFloat> lifetimes;  // the first on the object, the others on children
        float seconds;
    };
    for (const Case& c : {
             // The longest sits in the middle, on a child, so taking only the first or the last
             // system would give a wrong answer.
             Case{"constants",
                  {MinMaxFloat::of(0.5f), MinMaxFloat::of(2), MinMaxFloat::of(1.2f)},
                  2},
             Case{"random counts its upper bound", {MinMaxFloat::between(1, 3)}, 3},
             Case{"first is the longest", {MinMaxFloat::of(1.5f), MinMaxFloat::of(0.25f)}, 1.5f},
             Case{"no systems", {}, 0},
         }) {
        SCOPED_TRACE(c.name);
        World w(quietWorld());
        auto& effect = w.createObject("MergeEffect");
        for (std::size_t i = 0; i < c.lifetimes.size(); ++i) {
            // The first system goes on the effect object itself and the rest on children, so both
            // places are searched.
            auto& on = i == 0 ? effect : w.createObject("Part", &effect.transform());
            system(w, on, c.lifetimes[i]).looping = true;  // looping changes nothing
        }
        effect.addComponent<Tovik::Common::FeedbackObject>();
        // lifeOf returns whole frames, so a tolerance of half a frame accepts exactly one frame
        // count.
        EXPECT_NEAR(lifeOf(w, effect), c.seconds, kDt / 2);
    }
}

TEST(FeedbackObject, InactiveChildrenDoNotCount) {
    World w(quietWorld());
    auto& effect = w.createObject("HitEffect");
    system(w, effect, MinMaxFloat::of(0.5f));
    auto& spare = w.createObject("Spare", &effect.transform());
    system(w, spare, MinMaxFloat::of(4));
    // Switched off before the first frame, when the systems are gathered. If it counted, the
    // lifetime would be 4 s instead of 0.5 s.
    spare.setActive(false);
    auto& fo = effect.addComponent<Tovik::Common::FeedbackObject>();
    w.frame(kDt);
    EXPECT_EQ(fo.feedbacks.size(), 1u);
    EXPECT_FLOAT_EQ(fo.FindMaximumLifeTime(), 0.5f);
}

TEST(TovikFeedback, PlaysAndStopsTheSetTogetherAndStoppingIdleSystemsDoesNothing) {
    World w(quietWorld());
    auto& o = w.createObject("Confetti");
    Tovik::Common::TovikFeedback& set = o.addComponent<Tovik::Common::TovikFeedback>();
    std::vector<ParticleSystem*> parts;
    for (int i = 0; i < 3; ++i) {
        auto& p = w.createObject("Burst", &o.transform()).addComponent<ParticleSystem>();
        // A looping system does not run out by itself, so emission that has ended at the end of
        // the test is due to Stop.
        p.looping = true;
        parts.push_back(&p);
        set.particleSystems.emplace_back(&p);
    }
    w.frame(kDt);
    set.Stop();
    set.Stop();
    for (ParticleSystem* p : parts) EXPECT_FALSE(p->isPlaying());
    // One count serves for all three, since they were set up alike.
    const int before = parts[0]->playCount();
    set.Play();
    w.frame(kDt);
    for (ParticleSystem* p : parts) {
        EXPECT_TRUE(p->isEmitting());
        EXPECT_EQ(p->playCount(), before + 1);
    }
    // The set still holds a handle to this system, while the plain pointer in parts is dead from
    // here on. That is why the last loop names only the other two.
    w.destroy(parts[1]->gameObject());
    w.frame(kDt);
    set.Stop();  // passes over the one that is gone
    for (ParticleSystem* p : {parts[0], parts[2]}) EXPECT_FALSE(p->isEmitting());
}

TEST(EmojiManager, PlaysTheEffectNamedExactlyElseHappy) {
    struct Case {
        const char* emoji;
        const char* played;
    };
    for (Case c : {Case{"happy", "happy"}, Case{"derp", "derp"}, Case{"cool", "cool"},
                   Case{"disappointed", "disappointed"}, Case{"COOL", "happy"}, Case{"", "happy"},
                   Case{"sad", "happy"}}) {
        SCOPED_TRACE(c.emoji);
        World w(quietWorld());
        auto& o = w.createObject("Emojis");
        auto& m = o.addComponent<Tovik::Common::EmojiManager>();
        std::map<std::string, ParticleSystem*> by;
        for (const char* name : {"happy", "derp", "cool", "disappointed"}) {
            auto& p = w.createObject(name, &o.transform()).addComponent<ParticleSystem>();
            by[name] = &p;
        }
        m.happy = by["happy"];
        m.derp = by["derp"];
        m.cool = by["cool"];
        m.disappointed = by["disappointed"];
        w.frame(kDt);
        std::map<std::string, int> before;
        // Baseline for every effect, so the check below proves that the chosen one gained a single
        // play and the other three none.
        for (const auto& [name, p] : by) before[name] = p->playCount();
        m.PlayEmoji(c.emoji);
        for (const auto& [name, p] : by)
            EXPECT_EQ(p->playCount() - before[name], name == c.played ? 1 : 0) << name;
    }
}
