// Reading whole lines from a file descriptor (standard input for the driver) without blocking
// the frame loop: readLine(…, 0) answers at once whether or not a line is there.
#pragma once

#include <cstddef>
#include <string>

class LineReader {
  public:
    // A line longer than `maxLine` bytes is answered cut to maxLine + 1 bytes, so that whoever
    // reads it can refuse it; the rest of it is never held in memory.
    LineReader(int fd, std::size_t maxLine) : fd_(fd), maxLine_(maxLine) {}

    // A complete line (without its newline) when one is available within `timeoutMs`
    // (0: do not wait, -1: wait as long as it takes). At the end of input a last line without a
    // newline is still answered; after that, ended() is true.
    bool readLine(std::string& line, int timeoutMs);
    bool ended() const { return ended_ && buffer_.empty(); }

  private:
    bool takeLine(std::string& line);

    int fd_;
    std::size_t maxLine_;
    std::string buffer_;
    std::size_t scanned_ = 0;  // bytes of buffer_ known to hold no newline
    bool overlong_ = false;    // buffer_ holds the cut start of a line past the cap
    bool ended_ = false;
};
