// Decoding the base64 that the driver's `file` command answers with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/driver/base64.h"

// An empty list for text that is not base64, which a test then sees as a missing or damaged file.
inline std::vector<std::uint8_t> base64Decode(const std::string& text) {
    std::string bytes;
    if (!engine::base64Decode(text, bytes)) return {};
    return {bytes.begin(), bytes.end()};
}
