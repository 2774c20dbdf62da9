// libFuzzer target: any bytes as the stored settings file. The store must open, and what it kept
// must be written back into a file that reads as the very same store.
#include <cstdlib>
#include <type_traits>
#include <variant>

#include "engine/log.h"
#include "engine/settings.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzzFolder() / "settings.json";
    std::filesystem::remove(std::filesystem::path(file).concat(".bad"));
    writeBytes(file, data, size);
    engine::Log log(false);
    engine::Settings store;
    store.open(file, log);
    const auto kept = store.all();
    // Rewrite whatever was kept: a change and its undoing leave the store as read.
    const std::string key = "fuzz.touched";
    store.setInt(key, 1);
    if (auto it = kept.find(key); it != kept.end()) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int>)
                    store.setInt(key, v);
                else if constexpr (std::is_same_v<V, float>)
                    store.setFloat(key, v);
                else
                    store.setString(key, v);
            },
            it->second);
    } else {
        store.deleteKey(key);
    }
    if (!store.flush(log)) std::abort();
    engine::Settings again;
    again.open(file, log);
    if (again.all() != kept) std::abort();
    return 0;
}
