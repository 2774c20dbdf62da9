// PNG writing through the stb library Debian ships (its implementation is already compiled in).
#include "platform/services/png_file.h"

#include <stb/stb_image_write.h>

namespace platform {

std::string writePng(const std::filesystem::path& path, int width, int height,
                     const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return "no pixels to write";
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return "cannot make the folder " + path.parent_path().string() + ": " + ec.message();
    // Written next to the final name and renamed, so that a reader never sees half a file.
    std::filesystem::path temp = path;
    temp += ".part";
    if (!stbi_write_png(temp.c_str(), width, height, 4, rgba.data(), width * 4)) {
        std::filesystem::remove(temp, ec);
        return "cannot write " + path.string();
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "cannot write " + path.string() + ": " + ec.message();
    }
    return {};
}

}  // namespace platform
