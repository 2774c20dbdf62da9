// Particle systems: emission cycles, the fixed pool and the per-frame step.
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/game_object.h"
#include "engine/render/particle_simulator.h"
#include "engine/world.h"

namespace engine {

// Runs a particle effect from a packed pool whose first count_ slots are the live particles.
// Enabling enlists the system with the simulator, and play() sizes the pool and starts a cycle.
// Each simulate() call first ages and moves the live particles, then emits the burst and the
// steady flow, so new particles are not moved until the next step. Emission can end while live
// particles continue.
HOLDFAST_REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.enabledField();
    t.field("duration", &ParticleSystem::duration);
    t.field("looping", &ParticleSystem::looping);
    t.field("playOnAwake", &ParticleSystem::playOnAwake);
    t.field("startDelay", &ParticleSystem::startDelay);
    t.field("startLifetime", &ParticleSystem::startLifetime);
    t.field("startSpeed", &ParticleSystem::startSpeed);
    t.field("startSize", &ParticleSystem::startSize);
    t.field("startColor", &ParticleSystem::startColor);
    t.field("gravityModifier", &ParticleSystem::gravityModifier);
    t.field("rateOverTime", &ParticleSystem::rateOverTime);
    t.field("burstCount", &ParticleSystem::burstCount);
    t.field("shapeRadius", &ParticleSystem::shapeRadius);
    t.field("maxParticles", &ParticleSystem::maxParticles);
    t.field("sprite", &ParticleSystem::sprite);
    t.property<bool>("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); });
    t.property<int>("playCount", [](const ParticleSystem& p) { return p.playCount(); });
    t.property<int>("particleCount", [](const ParticleSystem& p) { return p.particleCount(); });
    t.op("Play", &ParticleSystem::Play);
    t.op("Stop", &ParticleSystem::Stop);
    t.op("Clear", &ParticleSystem::clear);
}

void ParticleSystem::Awake() {
    // Each system draws from its own stream, seeded by creation order: runs replay exactly and
    // effects never shift the game's own random draws.
    random_.reseed(0x9e3779b97f4a7c15ull ^ creationOrder());
}

void ParticleSystem::OnEnable() {
    world().system<ParticleSimulator>().enlist(*this);
    if (playOnAwake) play();
}

void ParticleSystem::OnDisable() {
    stop(true);
}

void ParticleSystem::makePool() {
    const auto size = static_cast<std::size_t>(std::max(0, maxParticles));
    if (pool_.size() != size) {
        pool_.assign(size, Particle{});
        count_ = std::min(count_, size);
    }
}

void ParticleSystem::play() {
    if (!isActiveAndEnabled()) return;  // an inactive effect has nothing to show
    // Counts requests, so a call on a system that is already emitting counts too.
    ++playCount_;
    world().system<ParticleSimulator>().enlist(*this);
    if (playing_ && emitting_) return;
    makePool();
    playing_ = true;
    emitting_ = true;
    burstDue_ = true;
    time_ = 0;
    rateCarry_ = 0;
}

// Without clearToo the live particles keep moving in simulate(), though isPlaying() turns false at
// once.
void ParticleSystem::stop(bool clearToo) {
    playing_ = false;
    emitting_ = false;
    if (clearToo) clear();
}

void ParticleSystem::clear() {
    count_ = 0;
}

void ParticleSystem::emit(int n) {
    // Particles that find no free slot are dropped, not queued for later.
    if (n <= 0 || count_ >= pool_.size()) return;
    const glm::vec3 origin = transform().position();
    constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
    for (int i = 0; i < n && count_ < pool_.size(); ++i) {
        const float z = random_.range(-1.f, 1.f);
        const float phi = random_.range(0.f, kTwoPi);
        // A uniform height z and a uniform angle give directions spread evenly over the sphere; z
        // = 0.6 gives a ring radius of 0.8. The max keeps rounding from passing a negative number
        // to sqrt.
        const float s = std::sqrt(std::max(0.f, 1 - z * z));
        const glm::vec3 dir{s * std::cos(phi), s * std::sin(phi), z};
        // Slots are reused, so every field must be set again below.
        Particle& p = pool_[count_++];
        p.position = origin + dir * (shapeRadius * random_.value());
        p.velocity = dir * startSpeed.draw(random_);
        p.age = 0;
        p.lifetime = startLifetime.draw(random_);
        p.size = startSize.draw(random_);
        p.color = startColor;
    }
}

void ParticleSystem::simulate(float dt) {
    if (count_ > 0) {
        const float fall = -9.81f * gravityModifier * dt;
        for (std::size_t i = 0; i < count_;) {
            Particle& p = pool_[i];
            p.age += dt;
            if (p.age >= p.lifetime) {
                p = pool_[--count_];  // the pool stays packed: live particles come first
                // The index stays put because the particle just moved into this slot has not been
                // stepped yet.
                continue;
            }
            // Velocity changes before position, so this step's gravity already affects this step's
            // movement.
            p.velocity.y += fall;
            p.position += p.velocity * dt;
            ++i;
        }
    }
    if (!emitting_) return;
    time_ += dt;
    if (time_ < startDelay) return;
    if (burstDue_) {
        burstDue_ = false;
        emit(burstCount);
    }
    // The fraction carries over between steps: at 10 per second and dt = 0.25, the first step
    // emits 2 and keeps 0.5, the next emits 3.
    rateCarry_ += rateOverTime * dt;
    const int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    emit(n);
    if (time_ - startDelay >= duration) {
        if (looping && duration > 0) {
            // Subtracting keeps the overshoot and skips the delay on later cycles: with delay 0.5
            // and duration 1, 1.75 becomes 0.75, already past the delay.
            time_ -= duration;
            burstDue_ = true;
        } else {
            // playing_ stays set, so isPlaying() holds until the last particle dies.
            emitting_ = false;
        }
    }
}

}  // namespace engine
