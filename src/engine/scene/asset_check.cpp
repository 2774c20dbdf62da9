// Checking a whole folder of assets, file by file, in name order.
#include "engine/scene/asset_check.h"

#include <algorithm>

#include "engine/scene/asset_store.h"

namespace engine {

AssetCheckReport checkAssetFolder(const std::filesystem::path& root) {
    AssetCheckReport report;
    if (!std::filesystem::is_directory(root)) {
        report.problems.push_back(root.string() + ": not a folder of assets");
        return report;
    }
    WorldOptions options;
    options.echoLog = false;
    World world(options);
    AssetStore& store = world.system<AssetStore>();
    store.open(root);
    if (std::filesystem::exists(root / "layers.json")) ++report.filesChecked;
    if (!store.layersError().empty()) report.problems.push_back(store.layersError());

    struct Folder {
        const char* name;
        std::string (AssetStore::*check)(const std::string&);
    };
    for (const Folder& folder : {Folder{"scenes", &AssetStore::checkScene},
                                 Folder{"templates", &AssetStore::checkTemplate},
                                 Folder{"data", &AssetStore::checkAsset}}) {
        const auto dir = root / folder.name;
        if (!std::filesystem::is_directory(dir)) continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().front() != '.') files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            const std::string shown = std::string(folder.name) + "/" + path.filename().string();
            if (!std::filesystem::is_regular_file(path) || path.extension() != ".json") {
                report.problems.push_back(shown + ": not a .json file; the game never reads it");
                continue;
            }
            ++report.filesChecked;
            std::string error = (store.*folder.check)(path.stem().string());
            if (!error.empty()) report.problems.push_back(std::move(error));
        }
    }
    return report;
}

}  // namespace engine
