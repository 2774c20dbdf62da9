// The engine's log: info / warning / error lines, kept in memory for tests and the driver and
// echoed to standard error.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

const char* logLevelName(LogLevel level);

struct LogLine {
    std::size_t n;  // 0-based line number since the log was created
    LogLevel level;
    std::string text;
};

class Log {
  public:
    // echo: whether lines also go to standard error (tests usually turn it off); echoDebug:
    // whether debug lines do as well. Players see info and up; every line is kept either way.
    explicit Log(bool echo = true, bool echoDebug = false);

    void write(LogLevel level, std::string_view text);
    void debug(std::string_view text) { write(LogLevel::Debug, text); }
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }

    template <class... A>
    void infof(fmt::format_string<A...> f, A&&... a) {
        info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void warningf(fmt::format_string<A...> f, A&&... a) {
        warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void errorf(fmt::format_string<A...> f, A&&... a) {
        error(fmt::format(f, std::forward<A>(a)...));
    }

    // Every line written so far, in order. Valid until the next write.
    const std::vector<LogLine>& lines() const { return lines_; }
    // Lines from number `since` on.
    std::vector<LogLine> linesSince(std::size_t since) const;
    // True when some line of `level` contains `needle` (tests).
    bool contains(LogLevel level, std::string_view needle) const;

    void setEcho(bool echo) { echo_ = echo; }

    // Called with every line as it is written (the tests' check for unexpected errors).
    using Listener = std::function<void(const LogLine&)>;
    void setListener(Listener listener) { listener_ = std::move(listener); }

  private:
    std::vector<LogLine> lines_;
    bool echo_;
    bool echoDebug_;
    Listener listener_;
};

}  // namespace engine
