// Checking a whole folder of assets: every scene, template and data file, and the layer table.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct AssetCheckReport {
    int filesChecked = 0;
    std::vector<std::string> problems;  // one message per refused file
};

AssetCheckReport checkAssetFolder(const std::filesystem::path& root);

}  // namespace engine
