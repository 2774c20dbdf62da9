// Checking a whole folder of assets: every scene, template and data file, the layer table, and
// the files of other readers that registered a check for their folder.
//
// A reader with a file format of its own (animator controllers under data/animators, say)
// registers its check from its own file; the check throws (LoadError, naming the JSON path and
// what was expected) on bad content:
//   static const bool checked = engine::registerAssetFolderCheck(
//       "data/animators", [](const engine::Json& doc) { AnimatorController::fromJson(doc, "check");
//       });
// JSON files in a folder no reader checks are only parsed.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct AssetCheckReport {
    int filesChecked = 0;
    std::vector<std::string> problems;  // one message per refused file
};

AssetCheckReport checkAssetFolder(const std::filesystem::path& root);

// `folder` is relative to the assets folder, with '/' between its parts.
using AssetFileCheck = std::function<void(const nlohmann::json& doc)>;
bool registerAssetFolderCheck(std::string folder, AssetFileCheck check);

}  // namespace engine
