// Checking a whole folder of assets, file by file, in path order.
#include "engine/scene/asset_check.h"

#include <algorithm>
#include <map>

#include "engine/scene/asset_store.h"
#include "engine/scene/json_file.h"

namespace engine {

namespace {

std::map<std::string, AssetFileCheck>& folderChecks() {
    // Filled by static registrars before main and read-only afterwards.
    static std::map<std::string, AssetFileCheck> checks;
    return checks;
}

bool hidden(const std::filesystem::path& rel) {
    for (const auto& part : rel)
        if (part.string().front() == '.') return true;
    return false;
}

}  // namespace

bool registerAssetFolderCheck(std::string folder, AssetFileCheck check) {
    folderChecks()[std::move(folder)] = std::move(check);
    return true;
}

AssetCheckReport checkAssetFolder(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    AssetCheckReport report;
    if (!fs::is_directory(root)) {
        report.problems.push_back(root.string() + ": not a folder of assets");
        return report;
    }
    WorldOptions options;
    options.echoLog = false;
    World world(options);
    AssetStore& store = world.service<AssetStore>();
    store.open(root);

    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Lexically: a link must keep its own name here, not the one of what it points at.
        const fs::path rel = entry.path().lexically_relative(root);
        if (hidden(rel)) continue;
        // A folder (or a link to one) named as a description file is where the game would look
        // for that scene, template or data asset: it must be reported, not passed over.
        const std::string folder = rel.parent_path().generic_string();
        const bool describedName =
            (folder == "scenes" || folder == "templates" || folder == "data") &&
            rel.extension() == ".json";
        if (!entry.is_directory() || describedName) files.push_back(rel);
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& rel : files) {
        const std::string shown = rel.generic_string();
        const std::string folder = rel.parent_path().generic_string();
        const bool described = folder == "scenes" || folder == "templates" || folder == "data";
        if (shown == "layers.json") {
            ++report.filesChecked;
            if (!store.layersError().empty()) report.problems.push_back(store.layersError());
            continue;
        }
        if (described) {
            if (fs::is_directory(root / rel)) {
                report.problems.push_back(shown +
                                          ": a folder, not a file; the game never reads it");
                continue;
            }
            if (!fs::is_regular_file(root / rel) || rel.extension() != ".json") {
                report.problems.push_back(shown + ": not a .json file; the game never reads it");
                continue;
            }
            ++report.filesChecked;
            const std::string name = rel.stem().string();
            std::string error = folder == "scenes"      ? store.checkScene(name)
                                : folder == "templates" ? store.checkTemplate(name)
                                                        : store.checkAsset(name);
            if (!error.empty()) report.problems.push_back(std::move(error));
            continue;
        }
        if (rel.extension() != ".json") continue;  // art, sounds, notes: not ours to read
        ++report.filesChecked;
        Json doc;
        std::string error;
        if (!readJsonFile(root / rel, doc, error)) {
            report.problems.push_back(shown + ": " + error);
            continue;
        }
        auto check = folderChecks().find(folder);
        if (check == folderChecks().end()) continue;
        try {
            check->second(doc);
        } catch (const std::exception& e) {
            report.problems.push_back(shown + ": " + e.what());
        }
    }
    return report;
}

}  // namespace engine
