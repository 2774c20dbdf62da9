// Per-frame cost of the tween system: 10,000 running position tweens (goal: at most 0.5 ms), and
// a physics step's pass over a crowded lane's walks.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "engine/tween/tweens.h"
#include "engine/world.h"

namespace {

constexpr float kDt = 1.f / 60;

// One iteration is one frame's tween phase over 10,000 endless yoyo moves of root objects.
void BM_Tween10kPositions(benchmark::State& state) {
    engine::World w(quiet());
    auto& tweens = engine::tween::manager(w);
    for (int i = 0; i < 10000; ++i) {
        auto& t = w.createObject("O").transform();
        engine::tween::moveLocal(t, {1.f + static_cast<float>(i % 7), 2, 3}, 1.f + (i % 5) * 0.25f)
            .setLoops(-1, engine::tween::LoopType::Yoyo);
    }
    tweens.advance(kDt, kDt);
    for (auto _ : state) tweens.advance(kDt, kDt);
    state.counters["tweens"] = tweens.count();
}
BENCHMARK(BM_Tween10kPositions)->Unit(benchmark::kMicrosecond);

// One iteration is one physics step's tween pass over 16,000 walks as a crowded lane makes
// them: one coordinate of a root object, linear, on the physics clock.
void BM_Tween16kLaneWalks(benchmark::State& state) {
    engine::World w(quiet());
    auto& tweens = engine::tween::manager(w);
    for (int i = 0; i < 16000; ++i) {
        auto& t = w.createObject("Walker").transform();
        t.setPosition({static_cast<float>(i % 30) - 15, 1, 10.f + static_cast<float>(i % 90)});
        engine::tween::moveZ(t, 0, 30.f + static_cast<float>(i % 11))
            .setEase(engine::tween::Ease::Linear)
            .setTimeMode(engine::tween::TimeMode::Fixed)
            .setLoops(-1, engine::tween::LoopType::Yoyo);
    }
    tweens.beforePhysics(0.02f);
    for (auto _ : state) tweens.beforePhysics(0.02f);
    state.counters["tweens"] = tweens.count();
}
BENCHMARK(BM_Tween16kLaneWalks)->Unit(benchmark::kMicrosecond);

}  // namespace
