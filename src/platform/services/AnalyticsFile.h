// The desktop's analytics client: one JSON line per call, appended to analytics.jsonl in the data
// folder, so a designer can read a run's progression.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Analytics.h"

class AnalyticsFile : public AnalyticsClient {
  public:
    // `gameClock`, when given, adds the game time of each call to its line. `unixMillis`, when
    // given, is the instant each line is stamped with instead of the machine's clock (a replay
    // must write the bytes its recording wrote).
    explicit AnalyticsFile(std::filesystem::path dataFolder, std::function<double()> gameClock = {},
                           std::function<std::int64_t()> unixMillis = {});

    void Initialize() override;
    void NewProgressionEvent(ProgressionStatus status, const std::string& level) override;
    void NewProgressionEvent(ProgressionStatus status, const std::string& level,
                             const std::string& level2) override;

    const std::filesystem::path& file() const { return file_; }

  private:
    // Analytics never stops the game: a line that cannot be written is dropped.
    void append(nlohmann::json line);

    std::filesystem::path file_;
    std::function<double()> gameClock_;
    std::function<std::int64_t()> unixMillis_;
};
