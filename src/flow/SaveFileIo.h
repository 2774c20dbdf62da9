// Whole-file reads and crash-safe writes for the save files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Tovik::Common {

class SaveFileIo {
  public:
    // No save file the game writes comes near this; a bigger file is not ours.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    enum class ReadStatus { Ok, Missing, Failed };

    struct ReadResult {
        ReadStatus status = ReadStatus::Failed;
        std::vector<std::uint8_t> bytes;
        std::string error;  // when Failed
    };

    // Replaces the file at `path` whole, crash-safe (engine::writeFileAtomically: a crash or a
    // full disk leaves either the old save or the new one). Gives the error text on failure (the
    // old file is then untouched).
    static std::optional<std::string> WriteFile(const std::string& path,
                                                std::span<const std::uint8_t> bytes);

    // Reads the whole file; Missing when there is none, Failed when it cannot be read or is larger
    // than `maxBytes`.
    static ReadResult ReadFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);
};

}  // namespace Tovik::Common
