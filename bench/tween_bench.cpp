// Per-frame cost of the tween system: 10,000 running position tweens (goal: at most 0.5 ms).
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

}  // namespace
