// Appends the analytics calls to analytics.jsonl, one JSON object per line.
#include "platform/services/AnalyticsFile.h"

#include <chrono>
#include <fstream>

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace {

// UTC, to the millisecond: "2024-05-01T12:34:56.789Z".
std::string timestamp(std::int64_t unixMillis) {
    // The remainder of a negative number is negative in C++, so it is shifted into 0 to 999. For
    // -1 this gives ms = 999 and seconds = -1, one millisecond before 1970.
    const auto ms = ((unixMillis % 1000) + 1000) % 1000;
    const std::time_t seconds = static_cast<std::time_t>((unixMillis - ms) / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", utc, ms);
}

}  // namespace

// Nothing is created or opened here; the folder and file are first touched by append().
AnalyticsFile::AnalyticsFile(std::filesystem::path dataFolder, std::function<double()> gameClock,
                             std::function<std::int64_t()> unixMillis)
    : file_(std::move(dataFolder) / "analytics.jsonl"),
      gameClock_(std::move(gameClock)),
      unixMillis_(std::move(unixMillis)) {}

void AnalyticsFile::Initialize() {
    append({{"event", "initialize"}});
}

void AnalyticsFile::NewProgressionEvent(ProgressionStatus status, const std::string& level) {
    append({{"event", "progression"}, {"status", ProgressionStatusName(status)}, {"level", level}});
}

void AnalyticsFile::NewProgressionEvent(ProgressionStatus status, const std::string& level,
                                        const std::string& level2) {
    // Only this overload writes "level2", so a reader of the file must treat that key as optional.
    append({{"event", "progression"},
            {"status", ProgressionStatusName(status)},
            {"level", level},
            {"level2", level2}});
}

// Takes the object by value to add the time fields to its own copy. The file is opened and closed
// for each call, so earlier lines do not wait in a buffer of this class.
void AnalyticsFile::append(nlohmann::json line) {
    using namespace std::chrono;
    line["timestamp"] = timestamp(
        unixMillis_ ? unixMillis_()
                    : duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    if (gameClock_) line["gameTime"] = gameClock_();
    std::error_code ec;
    // The error code keeps this from throwing; it goes unread because a missing folder makes the
    // open below fail, which drops the line.
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (!out) return;
    // Level names are scene data; bytes that are not UTF-8 are replaced rather than thrown on.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}
