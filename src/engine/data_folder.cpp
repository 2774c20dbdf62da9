// The default data folder, following the XDG base-directory convention.
#include "engine/data_folder.h"

#include <cstdlib>

namespace engine {

std::filesystem::path defaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "holdfast";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "holdfast";
    return std::filesystem::current_path() / "holdfast-data";
}

}  // namespace engine
