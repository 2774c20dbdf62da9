// writeFileAtomically: POSIX calls, since the standard library can neither flush a file to disk
// nor sync a folder.
#include "engine/file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

std::string systemError(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Makes the rename itself durable. A folder that cannot be opened or synced does not fail the
// write: the file's own data is already on disk.
void syncFolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // a write that makes no progress would loop for ever
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return systemError("cannot create", temporary);
    if (!writeAll(fd, bytes)) {
        std::string error = systemError("cannot write", temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return error;
    }
    // Close even when the flush failed, so a failing disk does not leak a descriptor per save.
    const bool flushed = ::fsync(fd) == 0;
    std::string error = flushed ? "" : systemError("cannot flush", temporary);
    if (::close(fd) != 0 && error.empty()) error = systemError("cannot flush", temporary);
    if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0)
        error = systemError("cannot replace", path);
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return error;
    }
    syncFolderOf(path);
#ifdef __EMSCRIPTEN__
    // In a browser the file lives in memory until the page copies it to IndexedDB; a tab closed
    // before that loses the save. The copy is asynchronous: the page reports what fails.
    EM_ASM({
        if (Module.holdfastStore) Module.holdfastStore();
    });
#endif
    return {};
}

}  // namespace engine
