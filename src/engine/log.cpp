// The engine's in-memory log with its standard-error echo through spdlog.
#include "engine/log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
// spdlog keeps its loggers in a registry of its own; one stderr logger serves every Log.
spdlog::logger& stderrLogger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = std::make_shared<spdlog::logger>(
            "holdfast", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::debug);
        return l;
    }();
    return *logger;
}
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

Log::Log(bool echo, bool echoDebug) : echo_(echo), echoDebug_(echoDebug) {}

void Log::write(LogLevel level, std::string_view text) {
    lines_.push_back({lines_.size(), level, std::string(text)});
    // A copy: the listener may write to this log, which moves the lines.
    if (listener_) listener_(LogLine(lines_.back()));
    if (!echo_ || (level == LogLevel::Debug && !echoDebug_)) return;
    switch (level) {
        case LogLevel::Debug:
            stderrLogger().debug("{}", text);
            break;
        case LogLevel::Info:
            stderrLogger().info("{}", text);
            break;
        case LogLevel::Warning:
            stderrLogger().warn("{}", text);
            break;
        case LogLevel::Error:
            stderrLogger().error("{}", text);
            break;
    }
}

std::vector<LogLine> Log::linesSince(std::size_t since) const {
    if (since >= lines_.size()) return {};
    return {lines_.begin() + static_cast<std::ptrdiff_t>(since), lines_.end()};
}

bool Log::contains(LogLevel level, std::string_view needle) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace engine
