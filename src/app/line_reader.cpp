// Line reading with poll(2), so that waiting for input never stalls a frame unless asked to.
#include "app/line_reader.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

bool LineReader::takeLine(std::string& line) {
    const auto newline = buffer_.find('\n');
    if (newline != std::string::npos) {
        line = buffer_.substr(0, newline);
        buffer_.erase(0, newline + 1);
        return true;
    }
    if (ended_ && !buffer_.empty()) {
        line = std::move(buffer_);
        buffer_.clear();
        return true;
    }
    return false;
}

bool LineReader::readLine(std::string& line, int timeoutMs) {
    while (true) {
        if (takeLine(line)) return true;
        if (ended_) return false;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char chunk[4096];
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            ended_ = true;  // end of input, or a read error that input will not recover from
            continue;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
        timeoutMs = timeoutMs < 0 ? -1 : 0;  // once something arrived, only take what is there
    }
}
