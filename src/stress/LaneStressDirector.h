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
namespace engine {
class Transform;
}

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

    // Where the three soldiers stand, on one line across the lane.
    static constexpr glm::vec3 kSoldiers[] = {{-8, 1, -3}, {0, 1, -3}, {8, 1, -3}};

    // For each soldier, the position of the live walker nearest it (ties go to the earlier one
    // in the live list); answers false when the lane is empty. A linear pass over the walkers'
    // last seen places, reading the few that could be nearest now.
    bool NearestWalkers(glm::vec3 (&targets)[3]);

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
    struct LiveWalker {
        engine::Handle<LaneWalker> walker;
        engine::Handle<engine::Transform> at;  // the walker's own, read by the soldiers' scan
    };
    // Where a live walker was when last read. Walkers keep their x and only walk towards -z at
    // LaneWalker::kSpeed, so this bounds how near a soldier it can be now: the scan reads a
    // walker only when that bound could beat the best found so far. `reach` is its z then plus
    // the physics time then at a pace a little above the walk's: its z now is at least
    // reach - now × pace, so one comparison passes by most of a crowd.
    struct Seen {
        float x = 0, z = 0;
        double reach = 0;
    };
    Seen seenNow(const glm::vec3& at) const;
    std::vector<engine::Handle<LaneWalker>> idleWalkers_;
    std::vector<LiveWalker> live_;
    std::vector<Seen> seen_;  // beside live_, in its order
    std::vector<engine::Handle<LaneProjectile>> idleShots_;
    int inFlight_ = 0;
    int kills_ = 0, shots_ = 0, breaches_ = 0;  // since the scene loaded
};
