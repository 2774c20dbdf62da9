// Where the game keeps its private data: $XDG_DATA_HOME/holdfast, else ~/.local/share/holdfast.
#pragma once

#include <filesystem>

namespace engine {

std::filesystem::path defaultDataFolder();

}  // namespace engine
