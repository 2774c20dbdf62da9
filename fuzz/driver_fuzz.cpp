// libFuzzer target: any bytes as driver lines against the shipped scenes. Every line gets one
// answer of JSON; no line may crash the game or keep it busy past a frame budget.
#include <cstdlib>
#include <string_view>

#include "engine/driver/driver.h"
#include "engine/scene/asset_store.h"
#include "engine/world.h"
#include "fuzz_folder.h"

namespace {

// Frames one input may run: a "frames" line may ask for millions, which is legitimate for a
// tool but no use to the fuzzer.
constexpr int kFrameBudget = 600;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::WorldOptions options;
    options.echoLog = false;
    options.dataFolder = fuzzFolder() / "data";
    engine::World world(options);
    auto& store = world.service<engine::AssetStore>();
    store.open(HOLDFAST_ASSETS_DIR);
    if (!world.loadSceneNow(store.hasScene("Start") ? "Start" : "Empty")) std::abort();
    int frames = 0;
    engine::Driver* running = nullptr;
    engine::Driver driver(world, 1.0f / 60.0f, [&] {
        if (++frames > kFrameBudget) return running->requestQuit();
        world.frame(1.0f / 60.0f);
    });
    running = &driver;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty() && !driver.quitRequested()) {
        const auto newline = input.find('\n');
        const std::string_view line = input.substr(0, newline);
        input.remove_prefix(newline == std::string_view::npos ? input.size() : newline + 1);
        const std::string answer = driver.handleLine(line);
        if (!nlohmann::json::accept(answer)) std::abort();
    }
    return 0;
}
