// Base64 (RFC 4648, with padding) for the bytes of files the driver hands out and takes back.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string base64Encode(std::string_view bytes);
// The bytes of padded base64 text; false for anything base64Encode would not have written.
bool base64Decode(std::string_view text, std::string& out);

}  // namespace engine
