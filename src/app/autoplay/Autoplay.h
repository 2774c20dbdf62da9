// `holdfast autoplay`: the bot plays levels headless over fresh data folders, several runs at
// once in processes of their own, and writes runs.csv, summary.md and balance.png to a folder.
#pragma once

#include <cstdint>
#include <string>

namespace autoplay {

struct AutoplayOptions {
    std::string levels;
    int runs = 10;
    int jobs = 1;
    std::uint64_t seed = 1;
    std::string skill = "good";  // casual, good or both
    std::string out;
    std::string record;  // a replay file to write (one run, one skill)
    std::string assets;
    double limit = 600;  // seconds of game time a level may take
};

// The exit status: 0 when every run was played and the report written.
int runAutoplay(const AutoplayOptions& options);

}  // namespace autoplay
