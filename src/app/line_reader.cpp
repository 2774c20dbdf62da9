// Line reading with poll(2), so that waiting for input never stalls a frame unless asked to.
#include "app/line_reader.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

bool LineReader::takeLine(std::string& line) {
    // Only the bytes not searched yet are searched: a long line costs its length once.
    const auto newline = buffer_.find('\n', scanned_);
    if (newline != std::string::npos) {
        if (overlong_) {
            line = buffer_.substr(0, maxLine_ + 1);
            overlong_ = false;
        } else {
            line = buffer_.substr(0, newline);
        }
        buffer_.erase(0, newline + 1);
        scanned_ = 0;
        return true;
    }
    if (buffer_.size() > maxLine_) {
        // Past the cap only the line's end matters: keep one byte more than the cap, so the
        // reader of the line sees it is too long, and drop the rest as it arrives.
        buffer_.resize(maxLine_ + 1);
        overlong_ = true;
    }
    scanned_ = buffer_.size();
    if (ended_ && !buffer_.empty()) {
        line = std::move(buffer_);
        buffer_.clear();
        scanned_ = 0;
        overlong_ = false;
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
        char chunk[65536];
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            ended_ = true;  // end of input, or a read error that input will not recover from
            continue;
        }
        if (overlong_) {
            // Keep only what follows the line's end, if it came in this chunk.
            const std::string_view got(chunk, static_cast<std::size_t>(n));
            const auto newline = got.find('\n');
            if (newline == std::string_view::npos) continue;
            buffer_.resize(maxLine_ + 1);
            buffer_.push_back('\n');
            scanned_ = maxLine_ + 1;
            buffer_.append(got.substr(newline + 1));
        } else {
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
        timeoutMs = timeoutMs < 0 ? -1 : 0;  // once something arrived, only take what is there
    }
}
