// Writing RGBA pixels to a PNG file (stb_image_write).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// `rgba` holds width × height pixels, top row first. Creates missing parent folders. Answers an
// error text, empty on success.
std::string writePng(const std::filesystem::path& path, int width, int height,
                     const std::vector<std::uint8_t>& rgba);

}  // namespace platform
