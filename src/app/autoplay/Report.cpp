/*
 * Builds the texts of runs.csv and summary.md from the played rows and returns them as strings,
 * writing no file itself. The CSV keeps the rows in the order given. The summary groups them by
 * level and skill, works out a win rate for each group and takes the medians and the 90th
 * percentile from quantile.
 */
#include "app/autoplay/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace autoplay {

// runsCsv writes its fields in exactly this order, so a column added or moved here needs the same
// change there.
const char* const kRunsCsvHeader =
    "level,seed,skill,won,seconds,frames,coins_start,coins_end,kills,walls_lost,taps,"
    "tokens_bought,highest_power";

namespace {
std::string format(const char* fmt, double v) {
    char text[64];
    std::snprintf(text, sizeof text, fmt, v);
    return text;
}
}  // namespace

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(q * static_cast<double>(values.size()));
    const std::size_t i = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return values[std::min(i, values.size() - 1)];
}

std::string runsCsv(const std::vector<LevelResult>& rows) {
    std::string out = std::string(kRunsCsvHeader) + "\n";
    for (const LevelResult& r : rows) {
        out += std::to_string(r.level) + "," + std::to_string(r.seed) + "," + skillName(r.skill) +
               "," + (r.won ? "1" : "0") + "," + format("%.3f", r.seconds) + "," +
               std::to_string(r.frames) + "," + format("%.0f", r.coinsStart) + "," +
               format("%.0f", r.coinsEnd) + "," + std::to_string(r.kills) + "," +
               std::to_string(r.wallsLost) + "," + std::to_string(r.taps) + "," +
               std::to_string(r.tokensBought) + "," + std::to_string(r.highestPower) + "\n";
    }
    return out;
}

std::string summaryMarkdown(const std::vector<LevelResult>& rows) {
    // The maps set the order of the output: levels ascending, then skills by name, casual before
    // good.
    std::map<int, std::map<std::string, std::vector<const LevelResult*>>> byLevel;
    for (const LevelResult& r : rows) byLevel[r.level][skillName(r.skill)].push_back(&r);
    // A skill whose runs all gave up before a level still gets its line there: "no run got
    // here" is the finding, and a table without the line would read as not measured.
    std::map<std::string, bool> skills;
    for (const LevelResult& r : rows) skills[skillName(r.skill)] = true;
    // Indexing alone adds an empty list where a skill is missing, which the table loop below turns
    // into the no-run line.
    for (auto& [level, bySkill] : byLevel)
        for (const auto& [skill, seen] : skills) bySkill[skill];
    std::string out = "# Autoplay summary\n";
    if (byLevel.empty()) out += "\nNo level was played.\n";
    for (const auto& [level, bySkill] : byLevel) {
        char title[32];
        std::snprintf(title, sizeof title, "\n## Level%02d\n\n", level);
        out += title;
        out +=
            "| skill | runs | win rate | median time (s) | 90th percentile time (s) | "
            "median coins earned |\n";
        out += "|---|---:|---:|---:|---:|---:|\n";
        for (const auto& [skill, played] : bySkill) {
            if (played.empty()) {
                out += "| " + skill + " | 0 | no run got here | - | - | - |\n";
                continue;
            }
            std::vector<double> times, earned;
            int wins = 0;
            for (const LevelResult* r : played) {
                wins += r->won ? 1 : 0;
                times.push_back(r->seconds);
                // Purchases are added back: going from 100 coins to 80 with 50 spent is 30 earned.
                earned.push_back(r->coinsEnd - r->coinsStart + r->coinsSpent);
            }
            out += "| " + skill + " | " + std::to_string(played.size()) + " | " +
                   format("%.0f%%", 100.0 * wins / static_cast<double>(played.size())) + " | " +
                   format("%.1f", quantile(times, 0.5)) + " | " +
                   format("%.1f", quantile(times, 0.9)) + " | " +
                   format("%.0f", quantile(earned, 0.5)) + " |\n";
        }
    }
    return out;
}

}  // namespace autoplay
