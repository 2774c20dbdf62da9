// Base64 (RFC 4648, with padding) for the bytes of files the driver hands out.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string base64Encode(std::string_view bytes);

}  // namespace engine
