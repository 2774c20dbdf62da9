// What every run of the game wires into a fresh world: its platform clients and the scenes made
// in code. The command line, autoplay and replays all start worlds the same way.
#pragma once

#include <filesystem>
#include <string>

#include "app/autoplay/RunClock.h"

namespace engine {
class World;
}

// The assets folder: `given`, else $HOLDFAST_ASSETS, else the assets folder of the source tree
// this was built from.
std::filesystem::path assetsFolder(const std::string& given);

// Analytics lines to the data folder, and the scenes made in code. With `start`, the world's
// local clock (and the analytics stamps) run from that instant on the world's real time instead
// of the machine's clock, as bot runs and replays need.
void wireClients(engine::World& world, const autoplay::ClockStart* start = nullptr);
