// The record the manager save file holds: what of the game state outlives the process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ManagedList.h"

namespace Tovik::Common {

// Members in the order the save file lists them.
struct PlayerData {
    std::string level;
    float resource = 0.0f;
    std::int32_t playCounter = 0;
    std::int32_t progressStartLevel = 0;
    std::int32_t progressEndLevel = 0;
    // Shared with the game state: the shop raises prices in this very list.
    std::shared_ptr<ManagedList> prices = std::make_shared<ManagedList>();
};

}  // namespace Tovik::Common
