// Stored settings: round trip, absent keys, and files that are torn or corrupt.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/log.h"
#include "engine/settings.h"
#include "test_support/temp_dir.h"

TEST(Settings, RoundTripKeepsTypesAndAbsentIntIsZero) {
    TempDir dir;
    engine::Log log(false);
    {
        engine::Settings s;
        s.open(dir.path() / "settings.json", log);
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
    EXPECT_TRUE(log.lines().empty());
}

TEST(Settings, CorruptOrEmptyFileGivesEmptyStoreAndWarning) {
    for (const char* content : {"", "{\"TutoState\": {\"type\": \"int\", \"val", "[1,2]"}) {
        TempDir dir;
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
    EXPECT_EQ(again.getInt("vibration"), 1);
    again.setInt("vibration", 0);
    ASSERT_TRUE(again.flush(log));
    engine::Settings third;
    third.open(dir.path() / "settings.json", log);
    EXPECT_EQ(third.getInt("vibration"), 0);
}
