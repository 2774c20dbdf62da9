// Amount labels: digits only for whole amounts, shortest read-back form otherwise, "." always.
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

TEST(NumberFormat, AmountsReadAsTheHudShowsThem) {
    struct Case {
        float amount;
        const char* text;
    };
    const Case cases[] = {
        {150.0f, "150"},
        {12.5f, "12.5"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {-3.0f, "-3"},
        {0.1f, "0.1"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},  // whole, past the exact integers: still no exponent
        {1.0e-5f, "0.00001"},
        {2.75f, "2.75"},
        {-0.25f, "-0.25"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatAmount(c.amount), c.text) << c.text;
}

TEST(NumberFormat, EveryFractionReadsBackAsTheSameFloat) {
    for (float f : {0.3f, 1.0f / 3.0f, 99.99f, 1e-7f, 123456.7f}) {
        EXPECT_EQ(std::stof(FormatAmount(f)), f) << FormatAmount(f);
    }
}

TEST(NumberFormat, TheMachinesLocaleDoesNotChangeTheDecimalPoint) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    // tools/setup.sh makes de_DE.UTF-8; a skip here would hide the very fault this looks for.
    ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        << "no locale with a decimal comma: run tools/setup.sh";
    EXPECT_EQ(FormatAmount(12.5f), "12.5");
    std::setlocale(LC_ALL, saved.c_str());
}
