// Per-frame cost of particle simulation: 200 systems of 100 live particles (goal: at most
// 0.5 ms).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "engine/render/particle_simulator.h"
#include "engine/render/particle_system.h"
#include "engine/world.h"

namespace {

// Builds a world of looping particle systems, then calls the simulator's lateAdvance directly
// instead of running world frames, so that nothing else in the world is timed. A few untimed steps
// come first, and the live count is taken after the loop.
constexpr float kDt = 1.f / 60;

void BM_Particles200x100(benchmark::State& state) {
    engine::World w(quiet());
    for (int i = 0; i < 200; ++i) {
        auto& o = w.createObject("Fx");
        // Twenty to a row: system 45 stands at x = 5, z = 2.
        o.transform().setPosition({float(i % 20), 0, float(i / 20)});
        auto& p = o.addComponent<engine::ParticleSystem>();
        p.looping = true;
        p.duration = 1;
        p.maxParticles = 100;
        p.burstCount = 100;
        p.rateOverTime = 100;  // as many born as die: the pool stays full
        p.startLifetime = engine::MinMaxFloat::between(5, 10);
        p.gravityModifier = 0.5f;
        p.play();
    }
    auto& sim = w.system<engine::ParticleSimulator>();
    for (int i = 0; i < 10; ++i) sim.lateAdvance(kDt, kDt);
    for (auto _ : state) sim.lateAdvance(kDt, kDt);
    int live = 0;
    // Reported so that a run whose pools were not full shows: full ones give 200 * 100 = 20,000.
    for (auto* p : w.findObjectsOfType<engine::ParticleSystem>()) live += p->particleCount();
    state.counters["particles"] = live;
}
BENCHMARK(BM_Particles200x100)->Unit(benchmark::kMicrosecond);

}  // namespace
