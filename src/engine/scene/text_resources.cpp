// Text resources: resolving a resource path to its file and reading it whole.
#include "engine/scene/text_resources.h"

#include <fstream>
#include <sstream>

#include "engine/scene/asset_store.h"
#include "engine/world.h"

namespace engine {

namespace {

// Each part a plain name: a resource path can never climb out of the folder or name another.
bool validPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    std::size_t start = 0;
    // For "Texts/NamesList" the parts are characters 0 to 4 and 6 to 14; `start` then becomes 16,
    // past the size of 15, and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        // Backslash and colon are refused because Windows reads them as a separator and a drive
        // mark, and a null character would cut the path short when it reaches the system.
        if (part.empty() || part == "." || part == ".." ||
            part.find_first_of("\\:") != std::string::npos || part.find('\0') != std::string::npos)
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

// Falls back to the assets folder fixed at build time when there is no store or its root is empty.
std::filesystem::path TextResources::folder() const {
    const AssetStore* store = world().findService<AssetStore>();
    const std::filesystem::path root = store && !store->root().empty()
                                           ? store->root()
                                           : std::filesystem::path(HOLDFAST_ASSETS_DIR);
    return root / "resources";
}

bool TextResources::load(const std::string& path, std::string& text, std::string& error) {
    if (!validPath(path)) {
        error = "text resource \"" + path +
                "\": expected a relative resource path such as Texts/NamesList";
        return false;
    }
    const std::filesystem::path base = folder() / path;
    // With both files present the .json one wins. A .json that is too large or unreadable is an
    // error and does not fall through to .txt.
    for (const char* ext : {".json", ".txt"}) {
        std::filesystem::path file = base;
        // Appends to the name instead of replacing an extension, so "a.b" becomes "a.b.json".
        file += ext;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        // The size is checked before reading, so an oversized file is never loaded into memory.
        const auto size = std::filesystem::file_size(file, ec);
        if (ec || size > kMaxBytes) {
            error = "text resource \"" + path + "\": " + file.string() +
                    (ec ? " cannot be read" : " is larger than 1 MiB");
            return false;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        // Tests `in`, not `out`: copying an empty file marks only `out` as failed, so an empty
        // file loads as empty text, while a failed open is caught here.
        if (!in && !in.eof()) {
            error = "text resource \"" + path + "\": " + file.string() + " cannot be read";
            return false;
        }
        text = out.str();
        return true;
    }
    error = "text resource \"" + path + "\" not found in " + folder().string() +
            " (looked for .json and .txt)";
    return false;
}

}  // namespace engine
