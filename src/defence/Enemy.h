// One walker: walks its three stretches to the line and the player point, takes hits, and on
// its death leaves the wave registry, pays its reward, falls, greys out and shrinks away.
#pragma once

#include <string>

#include "core/Channel.h"
#include "core/EnemyChannels.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/tween/sequence_ref.h"
#include "engine/tween/tween_ref.h"

namespace engine {
class Animator;
}
class FeedbackManager;

// The static enemyMoneyEvent comes from EnemyChannels, which the shops below the defence reach.
class Enemy : public engine::Component, public EnemyChannels {
  public:
    using EnemyDestroyEvent = Channel<engine::Handle<Enemy>>;

    static void Reflect(engine::TypeBuilder<Enemy>& t);

    engine::Handle<engine::ParticleSystem> hitParticle;
    // Raised once, as this walker dies; the spawner's removal is always the first listener.
    EnemyDestroyEvent enemyDestroyEvent;
    int health = 0;  // starting hit points, and the base of the kill reward
    engine::Handle<engine::Transform> target;  // the line: only its z is used
    engine::Handle<engine::Transform> player;  // where the last stretch ends
    float moveTime = 0;                        // the first stretch, seconds

    // Set when the death begins; from then on the walker takes no damage and is no target.
    bool _death = false;

    // The walk, with both positions taken now. Called by the spawner before Start.
    void StartMoving();
    void TakeDamage(int damage);
    int Health() const { return _health; }  // hit points left
    void GameOver();

    void Start() override;

    // What a walker template lacks of the parts the walker takes from it ("" when nothing).
    std::string Lacking() const;

  private:
    void Kill();
    engine::Routine Death();
    engine::Animator* Model() const;

    engine::tween::SequenceRef moveSequnce;
    int _health = 0;
    engine::Handle<engine::Material> _mat;
    engine::Handle<FeedbackManager> _feedbackManager;
    // The hit flash running now: a new hit ends it first, or two overlapping flashes would leave
    // the walker tinted for good (each ends on the colour it started from).
    engine::tween::TweenRef _flash;
};
