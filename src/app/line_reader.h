// Reading whole lines from a file descriptor (standard input for the driver) without blocking
// the frame loop: readLine(…, 0) answers at once whether or not a line is there.
#pragma once

#include <string>

class LineReader {
  public:
    explicit LineReader(int fd) : fd_(fd) {}

    // A complete line (without its newline) when one is available within `timeoutMs`
    // (0: do not wait, -1: wait as long as it takes). At the end of input a last line without a
    // newline is still answered; after that, ended() is true.
    bool readLine(std::string& line, int timeoutMs);
    bool ended() const { return ended_ && buffer_.empty(); }

  private:
    bool takeLine(std::string& line);

    int fd_;
    std::string buffer_;
    bool ended_ = false;
};
