// holdfast check-assets over the project's assets and over the bad fixtures.
#include <gtest/gtest.h>

#include "engine/scene/bad_fixtures.h"
#include "test_support/driver_process.h"

// Runs the executable's check-assets command and judges it by its exit status and printed text: 0
// with "are fine" when the files pass, 1 with the messages when some are bad. The expected
// messages come from badFixtures(), so that list and the folder of bad scenes have to change
// together.
TEST(CheckAssets, TheProjectsAssetsAndTheGoodFixturesPass) {
    std::string out;
    EXPECT_EQ(runHoldfast("check-assets", out), 0) << out;
    EXPECT_NE(out.find("are fine"), std::string::npos) << out;
    for (const char* fixture : {"driver"}) {
        EXPECT_EQ(runHoldfast(std::string("check-assets --assets '") + HOLDFAST_FIXTURES_DIR +
                                  "/scenes/" + fixture + "'",
                              out),
                  0)
            << out;
    }
}

TEST(CheckAssets, EveryBadFileIsReportedWithItsMessage) {
    std::string out;
    EXPECT_EQ(
        runHoldfast(std::string("check-assets --assets '") + HOLDFAST_FIXTURES_DIR + "/scenes/bad'",
                    out),
        1);
    for (const BadFixture& bad : badFixtures())
        for (const std::string& part : bad.says)
            EXPECT_NE(out.find(part), std::string::npos)
                << bad.name << " lacks \"" << part << "\"\n"
                << out;
    // The total must match too, so a file reported without an entry in badFixtures() fails here.
    EXPECT_NE(out.find(std::to_string(badFixtures().size()) + " of the files"), std::string::npos)
        << out;
}
