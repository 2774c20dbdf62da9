// Particle systems: lifetimes, bursts and rates, duration and looping, play / stop, the pool.
#include <gtest/gtest.h>

#include "engine/probe.h"
#include "engine/render/particle_system.h"

using engine::MinMaxFloat;
using engine::ParticleSystem;
using engine::World;

namespace {
constexpr float kDt = 1.f / 64;

ParticleSystem& effect(World& w, bool playOnAwake = false) {
    auto& o = w.createObject("Effect");
    o.setActive(false);
    auto& p = o.addComponent<ParticleSystem>();
    p.playOnAwake = playOnAwake;
    p.rateOverTime = 0;
    o.setActive(true);
    return p;
}
}  // namespace

TEST(ParticleSystem, ParticlesLiveExactlyTheirStartLifetime) {
    World w(quietWorld());
    auto& p = effect(w);
    p.startLifetime = MinMaxFloat::of(0.5f);
    p.burstCount = 5;
    p.duration = 0.25f;
    p.play();
    w.frame(kDt);  // the burst leaves on the first step
    EXPECT_EQ(p.particleCount(), 5);
    for (int i = 0; i < 31; ++i) w.frame(kDt);
    EXPECT_EQ(p.particleCount(), 5);
    EXPECT_TRUE(p.isPlaying());
    w.frame(kDt);  // half a second after they left
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_FALSE(p.isEmitting());
}

TEST(ParticleSystem, RandomLifetimesStayBetweenTheirConstantsAndTheUpperOneIsReadable) {
    World w(quietWorld());
    auto& p = effect(w);
    p.startLifetime = MinMaxFloat::between(1, 3);
    p.burstCount = 100;
    EXPECT_EQ(p.startLifetime.upperConstant(), 3);
    EXPECT_EQ(MinMaxFloat::of(0.5f).upperConstant(), 0.5f);
    EXPECT_EQ(MinMaxFloat::between(4, 2).upperConstant(), 4);
    p.play();
    w.frame(kDt);
    float lo = 9, hi = 0;
    for (const auto& q : p.particles()) {
        lo = std::min(lo, q.lifetime);
        hi = std::max(hi, q.lifetime);
    }
    EXPECT_GE(lo, 1);
    EXPECT_LE(hi, 3);
    EXPECT_GT(hi - lo, 1);  // they do differ
    for (int i = 0; i < 3 * 64; ++i) w.frame(kDt);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST(ParticleSystem, RateDurationLoopingAndThePoolLimit) {
    World w(quietWorld());
    auto& once = effect(w);
    once.burstCount = 0;
    once.rateOverTime = 64;  // one a frame
    once.duration = 0.25f;
    once.startLifetime = MinMaxFloat::of(10);
    once.play();
    for (int i = 0; i < 64; ++i) w.frame(kDt);
    EXPECT_EQ(once.particleCount(), 16);
    EXPECT_FALSE(once.isEmitting());
    EXPECT_TRUE(once.isPlaying());  // until its particles are gone

    auto& loop = effect(w);
    loop.looping = true;
    loop.duration = 0.25f;
    loop.burstCount = 3;
    loop.maxParticles = 10;
    loop.startLifetime = MinMaxFloat::of(10);
    loop.play();
    for (int i = 0; i < 16 * 3 + 1; ++i) w.frame(kDt);  // into the fourth cycle
    EXPECT_EQ(loop.particleCount(), 10);                // four bursts of 3, capped by the pool
    EXPECT_TRUE(loop.isEmitting());
}

TEST(ParticleSystem, PlayStopAndThePlayCounter) {
    World w(quietWorld());
    auto& p = effect(w, true);  // plays when its object is enabled
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.playCount(), 1);
    p.startLifetime = MinMaxFloat::of(1);
    w.frame(kDt);
    const int n = p.particleCount();
    EXPECT_GT(n, 0);
    p.play();  // already playing: goes on, but the call is counted
    EXPECT_EQ(p.playCount(), 2);
    p.stop();
    EXPECT_FALSE(p.isPlaying());
    w.frame(kDt);
    EXPECT_EQ(p.particleCount(), n);  // no new ones; the live ones run out their lives
    p.stop();                         // stopping a stopped system does nothing
    p.gameObject().setActive(false);
    EXPECT_EQ(p.particleCount(), 0);
    p.play();  // an inactive system shows nothing
    EXPECT_EQ(p.playCount(), 2);
    EXPECT_EQ(p.typeInfo().name, "ParticleSystem");
}

TEST(ParticleSystem, SameSeedSameParticles) {
    auto positions = [] {
        World w(quietWorld());
        w.createObject("Other");
        auto& p = effect(w);
        p.burstCount = 20;
        p.play();
        for (int i = 0; i < 10; ++i) w.frame(kDt);
        std::vector<float> out;
        for (const auto& q : p.particles())
            out.push_back(q.position.x + q.position.y + q.position.z);
        return out;
    };
    EXPECT_EQ(positions(), positions());
}
