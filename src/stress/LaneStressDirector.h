// The lane stress scene's director: keeps N walkers in the lane, fires from three soldiers at the
// nearest walker, and counts kills and shots. Walkers and shots are pooled, made once at start,
// so that a steady frame makes and frees no objects.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "stress/LaneStressConfig.h"

class LaneWalker;
class LaneProjectile;

class LaneStressDirector : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<LaneStressDirector>& t);

    int walkerCount = 0;
    int projectileCap = 0;

    // Makes the pools; called once by the scene builder. The first walkers fill the lane at
    // Start.
    void Build(const LaneStressConfig& config);

    void Start() override;
    void Update() override;

    std::int64_t Kills() const { return kills_; }
    std::int64_t Shots() const { return shots_; }
    std::int64_t Breaches() const { return breaches_; }
    int LiveWalkers() const { return static_cast<int>(live_.size()); }
    int InFlight() const { return inFlight_; }

    // Called by the walkers, shots and the wall as things leave the lane.
    void WalkerLeft(LaneWalker& walker, bool killed);
    void ProjectileLeft(LaneProjectile& projectile);
    void WalkerReachedWall(LaneWalker& walker);

  private:
    void spawnWalker(float zMin, float zMax);
    void fire();
    // The live walker nearest `from` (a plain scan), or nullptr when the lane is empty.
    LaneWalker* nearestWalker(const glm::vec3& from) const;

    std::vector<engine::Handle<LaneWalker>> idleWalkers_;
    std::vector<engine::Handle<LaneWalker>> live_;
    std::vector<engine::Handle<LaneProjectile>> idleShots_;
    int inFlight_ = 0;
    int kills_ = 0, shots_ = 0, breaches_ = 0;  // since the scene loaded
};
