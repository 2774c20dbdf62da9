// The sizes of the lane stress scene and the layers it runs on.
#pragma once

#include <cstdint>

struct LaneStressConfig {
    int walkers = 1000;    // N: walkers kept live in the lane
    int projectiles = -1;  // P: shots in flight at most; below 0 means N / 2
    bool visuals = true;   // meshes, ground and camera for watching; the benchmark goes without

    int projectileCap() const { return projectiles < 0 ? walkers / 2 : projectiles; }

    // The game's layer numbers (assets/layers.json), so the scene reads like a level.
    static constexpr int kWalkerLayer = 11;      // "Enemy"
    static constexpr int kWallLayer = 12;        // "Wall"
    static constexpr int kProjectileLayer = 13;  // "Projectile"
    static constexpr int kSoldierLayer = 10;     // "Soldier"
};
