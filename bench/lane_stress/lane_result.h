// What one run of the lane workload reports, and its one line of JSON.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LaneSettings {
    int walkers = 1000;
    int projectiles = -1;  // below 0: walkers / 2
    int warmup = 250;
    int frames = 3000;
    std::uint64_t seed = 1;
    bool visuals = false;  // the engine loop with the scene's meshes, as it is watched

    int projectileCap() const { return projectiles < 0 ? walkers / 2 : projectiles; }
};

struct LaneResult {
    std::string loop;  // "engine" or "direct"
    int walkers = 0, projectiles = 0, frames = 0;
    double medianMs = 0, meanMs = 0, p95Ms = 0;
    std::int64_t kills = 0, shots = 0;  // over the measured frames
    double peakRssMb = 0;
    double allocsPerFrame = 0;        // operator new calls per measured frame
    double bulletAllocsPerFrame = 0;  // the physics library's own allocations per measured frame
    // Frames that made no new object (a level's spawns do), and their operator new calls.
    int steadyFrames = 0;
    double steadyAllocsPerFrame = 0;
};

// Fills the timing figures from one duration per measured frame (milliseconds).
void summarise(LaneResult& r, std::vector<double> frameMs);
// Peak resident memory of this process so far, in MB.
double peakRssMb();
std::string toJson(const LaneResult& r);
