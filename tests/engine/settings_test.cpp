// Stored settings: round trip, absent keys, and files that are torn or corrupt.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/settings.h"
#include "test_support/temp_dir.h"

// Two stores open the same path in turn. The first lives in an inner block and is gone before the
// second opens the file, so whatever the second one reads back must have come from disk.
TEST(Settings, RoundTripKeepsTypesAndAbsentIntIsZero) {
    TempDir dir;
    engine::Log log(false);
    {
        engine::Settings s;
        s.open(dir.path() / "settings.json", log);
        // An absent int reads as 0, so only hasKey can tell a missing key from a stored zero.
        EXPECT_EQ(s.getInt("TutoState"), 0);
        EXPECT_FALSE(s.hasKey("TutoState"));
        s.setInt("TutoState", 3);
        s.setFloat("giftCooldown", 330.5f);
        s.setString("giftTimeStart", "12/22/2026 10:00:00 PM");
        EXPECT_TRUE(s.flush(log));
    }
    engine::Settings s;
    s.open(dir.path() / "settings.json", log);
    EXPECT_EQ(s.getInt("TutoState"), 3);
    EXPECT_FLOAT_EQ(s.getFloat("giftCooldown"), 330.5f);
    EXPECT_EQ(s.getString("giftTimeStart"), "12/22/2026 10:00:00 PM");
    EXPECT_EQ(s.getInt("giftCooldown"), 0);  // another type reads as absent
    // Both stores share this log, so it also shows that opening a file that does not exist yet is
    // no cause for a warning, unlike opening an empty one.
    EXPECT_TRUE(log.lines().empty());
}

TEST(Settings, CorruptOrEmptyFileGivesEmptyStoreAndWarning) {
    // An empty file, an object cut off inside a key, and well-formed JSON whose top level is an
    // array instead of an object. Each must give one warning, however the reading fails.
    for (const char* content : {"", "{\"TutoState\": {\"type\": \"int\", \"val", "[1,2]"}) {
        TempDir dir;
        // The stream is a temporary, so it is closed and its text written out at the end of this
        // statement, before open reads the file.
        std::ofstream(dir.path() / "settings.json") << content;
        engine::Log log(false);
        engine::Settings s;
        s.open(dir.path() / "settings.json", log);
        EXPECT_TRUE(s.all().empty()) << content;
        EXPECT_EQ(log.lines().size(), 1u) << content;
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    }
}

TEST(Settings, TornTemporaryFileLeavesTheStoredOneIntact) {
    TempDir dir;
    engine::Log log(false);
    engine::Settings s;
    s.open(dir.path() / "settings.json", log);
    s.setInt("vibration", 1);
    ASSERT_TRUE(s.flush(log));
    // A crash mid-write leaves only a partial temporary file behind.
    std::ofstream(dir.path() / "settings.json.tmp") << "{\"vibration\": {\"ty";
    engine::Settings again;
    again.open(dir.path() / "settings.json", log);
    // The value comes from the finished file, and the leftover must neither be read nor block the
    // next flush, which the third store then confirms.
    EXPECT_EQ(again.getInt("vibration"), 1);
    again.setInt("vibration", 0);
    ASSERT_TRUE(again.flush(log));
    engine::Settings third;
    third.open(dir.path() / "settings.json", log);
    EXPECT_EQ(third.getInt("vibration"), 0);
}

// One bad entry costs that entry only; the damaged file is kept beside the first new one.
TEST(Settings, EachEntryIsReadOnItsOwn) {
    TempDir dir;
    const auto file = dir.path() / "settings.json";
    // Ten entries, four of them good. 1e300 is beyond a float, 4294967297 is 2^32 + 1 and would
    // turn into 1 if cut to 32 bits, and 18446744073709551615 is 2^64 - 1 and would turn into -1.
    // The two entries at the int limits must still be accepted.
    const std::string damaged = R"({
        "kept": {"type": "int", "value": 7},
        "infinite": {"type": "float", "value": 1e300},
        "nulled": {"type": "float", "value": null},
        "wide": {"type": "int", "value": 4294967297},
        "huge": {"type": "int", "value": 18446744073709551615},
        "mistyped": {"type": "string", "value": 3},
        "bare": 5,
        "name": {"type": "string", "value": "Ada"},
        "largest": {"type": "int", "value": 2147483647},
        "smallest": {"type": "int", "value": -2147483648}
    })";
    std::ofstream(file) << damaged;
    engine::Log log(false);
    engine::Settings s;
    s.open(file, log);
    EXPECT_EQ(s.getInt("kept"), 7);
    EXPECT_EQ(s.getString("name"), "Ada");
    EXPECT_EQ(s.getInt("largest"), 2147483647);
    // Written as a difference because 2147483648 does not fit an int, so the negated literal would
    // have a wider type.
    EXPECT_EQ(s.getInt("smallest"), -2147483647 - 1);
    EXPECT_EQ(s.all().size(), 4u);
    EXPECT_EQ(log.lines().size(), 6u);  // one warning per dropped entry

    s.setInt("kept", 8);
    ASSERT_TRUE(s.flush(log));
    std::stringstream bad;
    bad << std::ifstream(dir.path() / "settings.json.bad").rdbuf();
    // The copy must match byte for byte, including the entries that were dropped on reading.
    EXPECT_EQ(bad.str(), damaged);
    // Only the first replacement keeps it: later saves replace a sound file.
    s.setInt("kept", 9);
    ASSERT_TRUE(s.flush(log));
    std::stringstream still;
    still << std::ifstream(dir.path() / "settings.json.bad").rdbuf();
    // A second copy would have put the file with "kept" at 8 here in place of the damaged text.
    EXPECT_EQ(still.str(), damaged);
}

TEST(Settings, ANonFiniteFloatIsNeverWritten) {
    TempDir dir;
    engine::Log log(false);
    engine::Settings s;
    s.open(dir.path() / "settings.json", log);
    s.setFloat("volume", 0.5f);
    // The finite 0.5 set just before must survive this call, while "pitch", which never had a
    // finite value, must stay absent.
    s.setFloat("volume", INFINITY);
    s.setFloat("pitch", NAN);
    ASSERT_TRUE(s.flush(log));
    engine::Settings again;
    again.open(dir.path() / "settings.json", log);
    EXPECT_EQ(again.getFloat("volume"), 0.5f);
    EXPECT_FALSE(again.hasKey("pitch"));
    EXPECT_TRUE(log.lines().empty());
}

TEST(Settings, APipeInPlaceOfTheFileIsNotWaitedOn) {
    TempDir dir;
    const auto file = dir.path() / "settings.json";
    // Opening a named pipe for reading normally waits until some process opens it for writing, and
    // nothing here ever does.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    engine::Log log(false);
    engine::Settings s;
    s.open(file, log);  // would block for good if it tried to read the pipe
    EXPECT_TRUE(s.all().empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "not a regular file"));
    s.setInt("kept", 1);
    // The flush has to leave a regular file where the pipe was, or the next open could not read
    // the value back.
    ASSERT_TRUE(s.flush(log));
    engine::Settings again;
    again.open(file, log);
    EXPECT_EQ(again.getInt("kept"), 1);
}
