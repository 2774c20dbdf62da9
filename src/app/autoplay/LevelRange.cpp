/*
 * Converts between level numbers, scene names and the range text a user types, and lists the
 * levels an assets folder holds. Both the parser and the folder listing pass their digits through
 * one check and return ascending numbers. The name format lives in levelScene, and other code
 * recognises a level by building its name there and comparing.
 */
#include "app/autoplay/LevelRange.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>

namespace autoplay {

namespace {
constexpr int kHighestLevel = 999;

// A whole number of 1 to kHighestLevel, digits only.
bool parseLevel(const std::string& text, int& out) {
    // The length limit comes before stoi, so the number cannot overflow. "007" passes as 7; "000"
    // fails the range test below.
    if (text.empty() || text.size() > 3) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::stoi(text);
    return out >= 1 && out <= kHighestLevel;
}
}  // namespace

std::string levelScene(int level) {
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", level);
    return name;
}

bool parseLevelRange(const std::string& text, std::vector<int>& levels, std::string& error) {
    std::set<int> found;
    std::stringstream in(text);
    std::string part;
    const std::string expected =
        "expected level numbers 1 to 999 as N, N-M or a list of them "
        "joined by commas (1-20), not \"" +
        text + "\"";
    if (text.empty()) {
        error = expected;
        return false;
    }
    while (std::getline(in, part, ',')) {
        const std::size_t dash = part.find('-');
        int first = 0, last = 0;
        // A single number sets both ends, so "3" becomes 3 to 3. Only the first dash splits:
        // "1-2-3" leaves "2-3", which is not all digits and fails.
        const bool ok = dash == std::string::npos
                            ? parseLevel(part, first) && (last = first, true)
                            : parseLevel(part.substr(0, dash), first) &&
                                  parseLevel(part.substr(dash + 1), last) && first <= last;
        if (!ok) {
            error = expected;
            return false;
        }
        // The set sorts and drops repeats: "4-6,1,5" ends as 1, 4, 5, 6.
        for (int l = first; l <= last; ++l) found.insert(l);
    }
    // getline yields no empty part after a final comma, so "1," has to be caught here; "1,,2"
    // already failed in parseLevel.
    if (found.empty() || text.back() == ',') {
        error = expected;
        return false;
    }
    levels.assign(found.begin(), found.end());
    return true;
}

std::vector<int> levelsPresent(const std::filesystem::path& assets) {
    std::vector<int> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "scenes", ec)) {
        const std::string name = entry.path().filename().string();
        int level = 0;
        if (name.size() == 12 && name.rfind("Level", 0) == 0 && name.ends_with(".json") &&
            parseLevel(name.substr(5, 2), level) && levelScene(level) + ".json" == name)
            out.push_back(level);
    }
    // Directory iteration promises no order.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace autoplay
