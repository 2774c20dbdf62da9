// Particle systems: emit particles from a fixed pool (no allocation per particle) with a start
// lifetime, speed, size and colour, in bursts and at a steady rate, for a duration, looping or
// not. The world's particle simulator steps every enabled system once per frame after LateUpdate
// on game time; the renderer draws particles().
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/random.h"
#include "engine/recycler.h"
#include "engine/reflect/value.h"
#include "engine/render/min_max_float.h"
#include "engine/render/particle.h"

namespace engine {

class ParticleSystem final : public Component {
  public:
    static void Reflect(TypeBuilder<ParticleSystem>& t);

    float duration = 1;  // seconds of one emission cycle
    bool looping = false;
    bool playOnAwake = true;  // plays each time the object is enabled
    float startDelay = 0;
    MinMaxFloat startLifetime = MinMaxFloat::of(1);
    MinMaxFloat startSpeed = MinMaxFloat::of(2);
    MinMaxFloat startSize = MinMaxFloat::of(0.2f);
    Color startColor;
    float gravityModifier = 0;
    float rateOverTime = 10;  // particles per second while emitting
    int burstCount = 10;      // particles at the start of each cycle
    float shapeRadius = 0;    // particles start within this distance of the object
    int maxParticles = 100;   // size of the pool
    // What each particle is drawn as: a sprite name the front end draws ("Star", "Emoji Happy");
    // empty for a soft dot.
    std::string sprite;

    // Starts emitting from the beginning of a cycle; a playing system goes on as it was. Does
    // nothing while the system is disabled or its object inactive.
    void play();
    // Stops emitting; live particles run out their lives unless `clear`.
    void stop(bool clear = false);
    void clear();
    void Play() { play(); }
    void Stop() { stop(); }

    // Emitting, or not yet stopped and with particles still alive.
    bool isPlaying() const { return playing_ && (emitting_ || count_ > 0); }
    bool isEmitting() const { return emitting_; }
    // play() calls so far (tests and the driver see effects played headless).
    int playCount() const { return playCount_; }
    std::span<const Particle> particles() const { return {pool_.data(), count_}; }
    int particleCount() const { return static_cast<int>(count_); }

    // One simulation step of `dt` seconds (the simulator calls it).
    void simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void emit(int n);
    void makePool();

    // On the recycler: every walker carries an effect whose pool is made on its first hit.
    std::vector<Particle, recycler::Allocator<Particle>> pool_;
    std::size_t count_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDue_ = false;
    float time_ = 0;  // into the current cycle, start delay included
    float rateCarry_ = 0;
    int playCount_ = 0;
    Random random_;
};

}  // namespace engine
