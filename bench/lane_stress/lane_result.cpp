// Lane workload figures: medians and percentiles, peak memory and the JSON line.
#include "lane_result.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include <fmt/format.h>

// Reduces the frame durations to a median, a mean and a 95th percentile, and prints a result as
// one line of JSON. summarise sorts its own copy of the list; with no durations it sets the frame
// count to 0 and leaves the other figures as they were.
void summarise(LaneResult& r, std::vector<double> frameMs) {
    r.frames = static_cast<int>(frameMs.size());
    if (frameMs.empty()) return;
    std::sort(frameMs.begin(), frameMs.end());
    const std::size_t n = frameMs.size();
    // An even count takes the mean of the two middle values: 1, 2, 3, 10 gives 2.5.
    r.medianMs = n % 2 ? frameMs[n / 2] : (frameMs[n / 2 - 1] + frameMs[n / 2]) / 2;
    r.meanMs = std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / static_cast<double>(n);
    // Nearest rank: the smallest figure at or above 95 % of the frames.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n)));
    // The rank counts from 1: ten frames give ceil(9.5) = 10, which is index 9.
    r.p95Ms = frameMs[std::clamp<std::size_t>(rank, 1, n) - 1];
}

double peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

// Doubled braces print as single ones. The loop name goes in unescaped, so it must hold no quotes.
std::string toJson(const LaneResult& r) {
    return fmt::format(
        "{{\"loop\":\"{}\",\"N\":{},\"P\":{},\"frames\":{},\"median_ms\":{:.4f},\"mean_ms\":{:.4f},"
        "\"p95_ms\":{:.4f},\"kills\":{},\"shots\":{},\"peak_rss_mb\":{:.1f},"
        "\"allocs_per_frame\":{:.3f},\"bullet_allocs_per_frame\":{:.3f},\"steady_frames\":{},"
        "\"steady_allocs_per_frame\":{:.3f}}}",
        r.loop, r.walkers, r.projectiles, r.frames, r.medianMs, r.meanMs, r.p95Ms, r.kills, r.shots,
        r.peakRssMb, r.allocsPerFrame, r.bulletAllocsPerFrame, r.steadyFrames,
        r.steadyAllocsPerFrame);
}
