// Writes and reads the two save files, manager.tovik and grid.tovik, in the data folder.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/ManagedDictionary.h"
#include "flow/GridData.h"
#include "flow/PlayerData.h"

namespace Tovik::Common {

class GameManager;

// Static operations on the running world's data folder; no state of its own.
class SaveLoadSystem {
  public:
    static void SavePlayer(GameManager& manager);
    static void SaveGrid(std::shared_ptr<ManagedDictionary> grid);
    // None when there is no file (a warning), it cannot be read (an error), or it holds another
    // record class (nothing logged).
    static std::optional<PlayerData> LoadPlayer();
    static std::optional<GridData> LoadGrid();

    // Data folder text + "/manager.tovik" / "/grid.tovik".
    static std::string PlayerPath();
    static std::string GridPath();
};

}  // namespace Tovik::Common
