// The window's frame rate: frames over wall time, a window at a time.
#include "platform/window/frame_rate_meter.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(FrameRateMeter, ReportsOnceTheFramesSpanTheWindow) {
    struct Case {
        const char* name;
        std::vector<double> ticks;
        int reports;
        double fps;      // of the last report
        double slowest;  // ms, of the last report
    } cases[] = {
        // The first tick only starts the clock: 60 frames at 60 a second end the window.
        {"steady", {}, 1, 60, 1000.0 / 60},
        {"one stall", {0, 0.5, 0.6, 1.0}, 1, 3, 500},
        {"short of the window", {0, 0.4, 0.8}, 0, 0, 0},
        // A clock that runs backwards (a suspended machine) starts afresh rather than report.
        {"clock back", {0, 0.5, 0.2, 0.7, 1.2}, 1, 2, 500},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ticks.empty())
            for (int i = 0; i <= 60; ++i) c.ticks.push_back(i / 60.0);
        platform::FrameRateMeter meter(1.0);
        int reports = 0;
        platform::FrameRateReport last;
        for (double t : c.ticks)
            if (auto r = meter.tick(t)) {
                ++reports;
                last = *r;
            }
        EXPECT_EQ(reports, c.reports);
        if (!reports) continue;
        EXPECT_NEAR(last.fps, c.fps, 1e-6);
        EXPECT_NEAR(last.slowestMs, c.slowest, 1e-6);
    }
}

TEST(FrameRateMeter, ARestartLeavesTheTimeAwayOut) {
    platform::FrameRateMeter meter(1.0);
    meter.tick(0);
    meter.tick(0.5);
    meter.restart();
    EXPECT_FALSE(meter.tick(10));  // starts again; the 9.5 s away are no frame
    const auto r = meter.tick(11);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->frames, 1);
    EXPECT_NEAR(r->slowestMs, 1000, 1e-6);
    EXPECT_EQ(r->text(), "1.0 fps over 1.0 s (1 frames, slowest 1000.0 ms)");
}

}  // namespace
