// The input a run feeds the game, each event with the frame it was given on: what a replay
// file keeps and plays back.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace autoplay {

struct InputEvent {
    std::int64_t frame = 0;  // frames run before the event was given
    nlohmann::json command;  // a driver input command: tap, drag or touch
};

using InputLog = std::vector<InputEvent>;

}  // namespace autoplay
