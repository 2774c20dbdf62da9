// The stored time's text form: local time with its offset, read back to the second.
#include <gtest/gtest.h>

#include "core/LocalTimeText.h"

// Runs LocalTimeText through tables of text. The first test formats an instant with an offset in
// seconds and parses the result back, so both directions must agree; the second feeds Parse near
// misses and expects no value.
TEST(LocalTimeText, WritesLocalTimeWithItsOffsetAndReadsBackTheSameInstant) {
    struct Case {
        std::int64_t instant;
        int offset;
        const char* text;
    };
    // The offset moves only the written clock time: 1'800'000'000 is 08:00:00 UTC, written as
    // 09:00 at +01:00 and as 00:00 at -08:00, and both read back to that instant.
    const Case cases[] = {
        {0, 0, "1970-01-01 00:00:00 +00:00"},
        {1'800'000'000, 3600, "2027-01-15 09:00:00 +01:00"},
        {1'800'000'000, -8 * 3600, "2027-01-15 00:00:00 -08:00"},
        {1'800'000'000, 5 * 3600 + 1800, "2027-01-15 13:30:00 +05:30"},
        {951'782'399, 0, "2000-02-28 23:59:59 +00:00"},
        {951'868'799, 0, "2000-02-29 23:59:59 +00:00"},  // a leap day of a century
        {1'609'459'199, 3600, "2021-01-01 00:59:59 +01:00"},
        {-1, 0, "1969-12-31 23:59:59 +00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LocalTimeText::Format(c.instant, c.offset), c.text);
        EXPECT_EQ(LocalTimeText::Parse(c.text), c.instant);
    }
}

TEST(LocalTimeText, RefusesAnyOtherForm) {
    // Near misses count as much as foreign forms: a trailing space or a one-digit offset hour is
    // refused, not repaired.
    for (const char* text :
         {"", "2027-01-15 09:00:00", "2027-01-15T09:00:00 +01:00", "2027-01-15 09:00:00 +01:00 ",
          "1/15/2027 9:00:00 AM", "15.01.2027 09:00:00", "2027-13-01 00:00:00 +00:00",
          "2027-02-29 00:00:00 +00:00", "2027-01-15 24:00:00 +00:00", "2027-01-15 09:60:00 +00:00",
          "2027-01-15 09:00:00 +1:00", "2027-0a-15 09:00:00 +01:00",
          "-027-01-15 09:00:00 +01:00"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(LocalTimeText::Parse(text));
    }
}
