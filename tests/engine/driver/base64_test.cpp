// Base64 as the driver writes it and the replays read it back.
#include <gtest/gtest.h>

#include <string>

#include "engine/driver/base64.h"

TEST(Base64, ReadsBackWhatItWrites) {
    // Lengths 0 to 4 cover output with no padding and with one or two padding characters. The last
    // string needs its explicit length, because it begins with a zero byte.
    for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"),
                                     std::string("abc"), std::string("\0\1\xfe\xff", 4)}) {
        std::string out = "left over";
        ASSERT_TRUE(engine::base64Decode(engine::base64Encode(bytes), out)) << bytes;
        EXPECT_EQ(out, bytes);
    }
}

TEST(Base64, RefusesWhatItWouldNotWrite) {
    std::string out;
    // In order: a length that is not a multiple of four, padding in the middle, too much padding,
    // a character outside the alphabet, and padding at the front.
    for (const char* text : {"abc", "ab=c", "a===", "ab$=", "=abc"})
        EXPECT_FALSE(engine::base64Decode(text, out)) << text;
}
