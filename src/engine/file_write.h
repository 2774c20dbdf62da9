// The one crash-safe way the game replaces a file (settings, saves).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces the file at `path` whole: the bytes go to a temporary file beside it, are flushed to
// disk, the temporary is renamed over the old file and the folder is synced, so that a crash, a
// power cut or a full disk leaves either the old file or the new one, never a torn one. Answers
// an error text naming the file, empty on success; on failure the old file is untouched and no
// temporary is left behind.
std::string writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
