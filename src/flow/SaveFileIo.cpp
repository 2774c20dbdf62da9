// Whole-file reads for the save files, and their writes through the engine's crash-safe one.
#include "flow/SaveFileIo.h"

#include <filesystem>
#include <fstream>

#include "engine/file_write.h"

namespace Tovik::Common {

// The result reads inverted: an empty optional means the write succeeded, and a value is the error
// text for the caller to log.
std::optional<std::string> SaveFileIo::WriteFile(const std::string& path,
                                                 std::span<const std::uint8_t> bytes) {
    std::string error = engine::writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (error.empty()) return std::nullopt;
    return error;
}

SaveFileIo::ReadResult SaveFileIo::ReadFile(const std::string& path, std::size_t maxBytes) {
    // A fresh result already says Failed, so the early returns below only fill in the error text.
    ReadResult result;
    std::error_code code;
    const auto status = std::filesystem::status(path, code);
    // A status that could not be determined is not taken for Missing; it falls through to the next
    // check and comes back as Failed.
    if (std::filesystem::status_known(status) && !std::filesystem::exists(status)) {
        result.status = ReadStatus::Missing;
        return result;
    }
    if (!std::filesystem::is_regular_file(status)) {
        result.error = "cannot read " + path + ": not a regular file";
        return result;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code) {
        result.error = "cannot read " + path + ": " + code.message();
        return result;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory; one of exactly
    // maxBytes still passes.
    if (size > maxBytes) {
        result.error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "cannot open " + path;
        return result;
    }
    // One byte of room past the size seen, so a file that grows meanwhile is noticed.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Asking for one byte more than the file holds normally ends in eof and fail, so only bad()
    // marks a real read error.
    if (in.bad()) {
        result.error = "cannot read " + path;
        return result;
    }
    const auto count = static_cast<std::size_t>(in.gcount());
    // For a size of 100 the buffer holds 101: a count of 100 is the normal case, 101 means the
    // file grew.
    if (count > size) {
        result.error = path + " changed while it was read";
        return result;
    }
    bytes.resize(count);
    result.bytes = std::move(bytes);
    result.status = ReadStatus::Ok;
    return result;
}

}  // namespace Tovik::Common
