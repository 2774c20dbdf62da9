// The record the grid save file holds: which element power stands in which board cell.
#pragma once

#include <memory>
#include <utility>

#include "core/ManagedDictionary.h"

namespace Tovik::Common {

struct GridData {
    explicit GridData(std::shared_ptr<ManagedDictionary> grid) : currentGrid(std::move(grid)) {}

    // Cell index -> power. Shared, not copied: the board keeps working on the loaded dictionary.
    std::shared_ptr<ManagedDictionary> currentGrid;
};

}  // namespace Tovik::Common
