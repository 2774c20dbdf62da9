// The test kit's worlds and clocks: world options that keep the log quiet and watched (see
// log_check.h), and running a world for a number of frames or seconds.
//
// The rest of the kit, in this folder: temp_dir.h (a fresh folder per test), log_check.h
// (ExpectErrors, for a test that provokes errors on purpose), board_world.h (a small board with
// its merge table), shop_world.h (a level with the game state, a board and buy buttons) and
// driver_process.h (the real executable over the driver's pipes).
#pragma once

#include <filesystem>

#include "engine/world.h"
#include "test_support/log_check.h"

// A world that keeps its log in memory only, with no data folder.
inline engine::WorldOptions quietWorld() {
    engine::WorldOptions o;
    o.echoLog = false;
    o.logListener = testkit::watchLogLine;
    return o;
}

// A quiet world whose settings and saves live in `dataFolder` (usually a TempDir's).
inline engine::WorldOptions testWorld(const std::filesystem::path& dataFolder) {
    engine::WorldOptions o = quietWorld();
    o.dataFolder = dataFolder;
    return o;
}

namespace testkit {

// 1/64 s is exact in binary, so sums of frames land on times exactly.
constexpr float kFrame = 1.f / 64;

inline void runFrames(engine::World& w, int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) w.frame(dt);
}

// As many frames of `dt` as come nearest to `seconds`.
inline void runFor(engine::World& w, float seconds, float dt = kFrame) {
    runFrames(w, static_cast<int>(seconds / dt + 0.5f), dt);
}

}  // namespace testkit
