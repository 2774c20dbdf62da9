// Per-frame cost of the engine's hot loops: Update dispatch, routine resumption, channel raises.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "core/Channel.h"
#include "engine/world.h"

namespace {

struct Idle : engine::Component {
    static void Reflect(engine::TypeBuilder<Idle>&) {}
    int ticks = 0;
    void Update() override { ++ticks; }
    void On(int v) { ticks += v; }
};

// Each iteration is one frame, so the Time column is the per-frame cost.
// Frames are given a delta below the physics step so that only the phase under test runs.
constexpr float kDt = 0.01f;

void BM_Update10kObjects(benchmark::State& state) {
    engine::World w(quiet());
    for (int i = 0; i < 10000; ++i) w.createObject("O").addComponent<Idle>();
    w.frame(kDt);
    for (auto _ : state) w.frame(kDt);
}
BENCHMARK(BM_Update10kObjects)->Unit(benchmark::kMicrosecond);

engine::Routine waitForever() {
    for (;;) co_await engine::nextFrame();
}

void BM_Resume10kRoutines(benchmark::State& state) {
    engine::World w(quiet());
    auto& owner = w.createObject("Owner").addComponent<Idle>();
    for (int i = 0; i < 10000; ++i) owner.startRoutine(waitForever());
    w.frame(kDt);
    for (auto _ : state) w.frame(kDt);
}
BENCHMARK(BM_Resume10kRoutines)->Unit(benchmark::kMicrosecond);

void BM_RaiseChannel1kListeners(benchmark::State& state) {
    engine::World w(quiet());
    Channel<int> ch;
    for (int i = 0; i < 1000; ++i) ch.add(&w.createObject("L").addComponent<Idle>(), &Idle::On);
    for (auto _ : state) ch.raise(1);
}
BENCHMARK(BM_RaiseChannel1kListeners)->Unit(benchmark::kMicrosecond);

}  // namespace

HOLDFAST_REGISTER_COMPONENT(Idle);
