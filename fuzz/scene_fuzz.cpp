// libFuzzer target: any bytes as a scene, a template or a data file among the shipped assets.
// The file is checked; if it passes it is loaded and run for a few frames. Nothing may crash,
// hang or leak, whatever the file says.
#include <cstdlib>

#include "engine/scene/asset_store.h"
#include "engine/world.h"
#include "fuzz_folder.h"

namespace {

const std::filesystem::path& assets() {
    static const std::filesystem::path folder = [] {
        const auto copy = fuzzFolder() / "assets";
        std::filesystem::copy(HOLDFAST_ASSETS_DIR, copy,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        return copy;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks what the rest stands for.
    if (size == 0) return 0;
    const char* kinds[] = {"scenes/Fuzz.json", "templates/Fuzz.json", "data/Fuzz.json"};
    const std::filesystem::path file = assets() / kinds[data[0] % 3];
    writeBytes(file, data + 1, size - 1);
    engine::WorldOptions options;
    options.echoLog = false;
    options.dataFolder = fuzzFolder() / "data";
    {
        engine::World world(options);
        auto& store = world.service<engine::AssetStore>();
        store.open(assets());
        std::string error;
        if (data[0] % 3 == 0 && store.checkScene("Fuzz").empty()) {
            if (world.loadSceneNow("Fuzz"))
                for (int i = 0; i < 5; ++i) world.frame(1.0f / 60.0f);
        } else if (data[0] % 3 == 1 && store.checkTemplate("Fuzz").empty()) {
            if (engine::GameObject* t = store.templateObject("Fuzz", error)) {
                world.instantiate(*t, nullptr);
                for (int i = 0; i < 5; ++i) world.frame(1.0f / 60.0f);
            }
        } else {
            store.asset("Fuzz", error);
        }
    }
    std::filesystem::remove(file);
    return 0;
}
