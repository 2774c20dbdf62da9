// Cost of one physics step with its trigger calls, in a lane of walkers and projectiles.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <time.h>

#include <vector>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/world.h"

namespace {

// Counts the calls a projectile hears, so that the dispatch reaches a real handler.
struct HitCounter : engine::Component {
    static void Reflect(engine::TypeBuilder<HitCounter>&) {}
    int calls = 0;
    void OnTriggerEnter(engine::Collider&) override { ++calls; }
    void OnTriggerStay(engine::Collider&) override { ++calls; }
    void OnTriggerExit(engine::Collider&) override { ++calls; }
};

// This thread's processor time: the machine the benchmarks share is often busy with builds, and
// wall time would count the moments the step was not running at all.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

constexpr int kShotSteps = 50;

// The lane keeps its density as it grows: 10 units wide, 1 unit of length per 20 walkers.
struct Lane {
    engine::World world{quiet()};
    std::vector<engine::Transform*> walkers;
    std::vector<engine::Rigidbody*> shots;
    std::vector<HitCounter*> counters;
    std::vector<int> ages;  // steps since each shot was fired
    float length;

    explicit Lane(int n) : length(n / 20.f) {
        auto& rnd = world.random();
        world.beginBuild();
        for (int i = 0; i < n; ++i) {
            auto& o = world.createObject("Walker");
            o.transform().setPosition({rnd.range(-5, 5), 0.9f, rnd.range(0, length)});
            auto& rb = o.addComponent<engine::Rigidbody>();
            rb.setKinematic(true);
            auto& c = o.addComponent<engine::CapsuleCollider>();
            c.setRadius(0.3f);
            c.setHeight(1.8f);
            walkers.push_back(&o.transform());
        }
        for (int i = 0; i < n / 2; ++i) {
            auto& o = world.createObject("Shot");
            o.transform().setPosition({rnd.range(-5, 5), 1, rnd.range(0, length)});
            auto& rb = o.addComponent<engine::Rigidbody>();
            rb.useGravity = false;
            auto& c = o.addComponent<engine::SphereCollider>();
            c.setRadius(0.15f);
            c.setTrigger(true);
            counters.push_back(&o.addComponent<HitCounter>());
            shots.push_back(&rb);
            ages.push_back(rnd.rangeInclusive(0, kShotSteps - 1));
        }
        world.endBuild();
    }

    // What the frame does around the step: walkers walk, shots are pushed forward and, after
    // a second of flight, fired again from somewhere in the lane (so that their speeds do not
    // depend on the lane's length).
    void between() {
        for (engine::Transform* t : walkers) {
            glm::vec3 p = t->position();
            p.z -= 0.02f;
            if (p.z < 0) p.z += length;
            t->setPosition(p);
        }
        auto& rnd = world.random();
        for (std::size_t i = 0; i < shots.size(); ++i) {
            engine::Rigidbody* rb = shots[i];
            if (++ages[i] >= kShotSteps) {
                ages[i] = 0;
                rb->transform().setPosition({rnd.range(-5, 5), 1, rnd.range(0, length)});
                rb->velocity = glm::vec3(0);
            }
            rb->AddForce({0, 0, 0.2f}, engine::ForceMode::Impulse);
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Lane lane(n);
    auto& physics = lane.world.system<engine::PhysicsWorld>();
    for (int i = 0; i < 100; ++i) {  // let the broadphase settle and the shots spread
        lane.between();
        physics.physicsStep(engine::Time::kFixedDelta);
    }
    std::size_t contacts = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        lane.between();
        const double t0 = threadSeconds();
        physics.physicsStep(engine::Time::kFixedDelta);
        state.SetIterationTime(threadSeconds() - t0);
        contacts += physics.contactCount();
        ++steps;
    }
    long calls = 0;
    for (HitCounter* c : lane.counters) calls += c->calls;
    state.counters["bodies"] = n + n / 2;
    state.counters["contacts/step"] = steps ? static_cast<double>(contacts) / steps : 0;
    state.counters["calls/shot"] = static_cast<double>(calls) / (n / 2);
    state.SetComplexityN(n);
}
BENCHMARK(BM_PhysicsStep)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace

HOLDFAST_REGISTER_COMPONENT(HitCounter);
