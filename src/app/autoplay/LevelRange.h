// Which levels an autoplay plays: "1-20", "3", "1,4-6"; and which of them the assets hold.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace autoplay {

// The scene name of level n: Level01, Level02, ...
std::string levelScene(int level);

// Parses a range list into ascending, distinct level numbers (1 to 999). False, with `error` set,
// for anything else.
bool parseLevelRange(const std::string& text, std::vector<int>& levels, std::string& error);

// The level numbers whose scenes are in the assets folder's scenes, ascending.
std::vector<int> levelsPresent(const std::filesystem::path& assets);

}  // namespace autoplay
