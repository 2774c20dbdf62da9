// A browser page starts no processes: emscripten's libc declares posix_spawnp but has none, so
// the tools that would start one (the autoplay's chart) get the error a full process table gives.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const[], char* const[]) {
    return ENOSYS;
}
