// Whole-file reads and crash-safe writes for the save files.
#include "flow/SaveFileIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace Tovik::Common {
namespace {

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Makes the rename itself durable; a folder that cannot be opened or synced is not worth failing
// the save for, since the file's own data is already on disk.
void SyncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> SaveFileIo::WriteFile(const std::string& path,
                                                 std::span<const std::uint8_t> bytes) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return SystemError("cannot create", temporary);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            std::string error = SystemError("cannot write", temporary);
            ::close(fd);
            ::unlink(temporary.c_str());
            return error;
        }
        written += static_cast<std::size_t>(count);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string error = SystemError("cannot flush", temporary);
        ::unlink(temporary.c_str());
        return error;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::string error = SystemError("cannot replace", path);
        ::unlink(temporary.c_str());
        return error;
    }
    SyncFolderOf(path);
    return std::nullopt;
}

SaveFileIo::ReadResult SaveFileIo::ReadFile(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    std::error_code code;
    const auto status = std::filesystem::status(path, code);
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
    if (in.bad()) {
        result.error = "cannot read " + path;
        return result;
    }
    const auto count = static_cast<std::size_t>(in.gcount());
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
