// The report files of an autoplay: runs.csv, one row a played level, and summary.md, a table a
// level.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay/LevelResult.h"

namespace autoplay {

// The header line of runs.csv, without the newline.
extern const char* const kRunsCsvHeader;

std::string runsCsv(const std::vector<LevelResult>& rows);
std::string summaryMarkdown(const std::vector<LevelResult>& rows);

// The value at fraction q (0..1) of the sorted values, by nearest rank; 0 for none.
double quantile(std::vector<double> values, double q);

}  // namespace autoplay
