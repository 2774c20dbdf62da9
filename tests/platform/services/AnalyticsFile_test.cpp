// The local analytics client: one JSON line per call in analytics.jsonl.
#include "platform/services/AnalyticsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "test_support/temp_dir.h"

namespace {

std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(AnalyticsFile, AppendsOneLinePerCall) {
    TempDir dir;
    double clock = 1.5;
    {
        AnalyticsFile client(dir.path(), [&] { return clock; });
        client.Initialize();
        client.NewProgressionEvent(ProgressionStatus::Start, "Level1");
        clock = 4.25;
        client.NewProgressionEvent(ProgressionStatus::Complete, "Level1", "StickyNotes");
    }
    AnalyticsFile again(dir.path());  // a second run appends to the same file
    again.NewProgressionEvent(ProgressionStatus::Fail, std::string("Bad\xff", 4));

    const auto lines = Lines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "initialize");
    EXPECT_EQ(lines[0]["gameTime"], 1.5);
    EXPECT_EQ(lines[1]["event"], "progression");
    EXPECT_EQ(lines[1]["status"], "start");
    EXPECT_EQ(lines[1]["level"], "Level1");
    EXPECT_FALSE(lines[1].contains("level2"));
    EXPECT_EQ(lines[2]["status"], "complete");
    EXPECT_EQ(lines[2]["level2"], "StickyNotes");
    EXPECT_EQ(lines[2]["gameTime"], 4.25);
    EXPECT_EQ(lines[3]["status"], "fail");
    EXPECT_FALSE(lines[3].contains("gameTime"));
    for (const auto& line : lines) {
        const std::string stamp = line["timestamp"];
        EXPECT_EQ(stamp.size(), 24u) << stamp;  // 2024-05-01T12:34:56.789Z
        EXPECT_EQ(stamp.back(), 'Z');
    }
}

// Analytics never stops the game: with no folder to write in, the calls are dropped, and what
// stands where the folder should be is left as it was.
TEST(AnalyticsFile, AnUnwritableFolderIsSilentlySkipped) {
    TempDir dir;
    const std::string blockerText = "a file where the folder should be";
    std::ofstream(dir.path() / "blocker") << blockerText;
    {
        AnalyticsFile client(dir.path() / "blocker");
        client.Initialize();
        client.NewProgressionEvent(ProgressionStatus::Start, "Level1");
    }
    std::ifstream in(dir.path() / "blocker");
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, blockerText);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
