// The balance report must be made from the levels as they ship: a change to a level's data
// without tools/balance.sh being run again fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The same walk as tools/level_hash.py.
std::string levelHash(const fs::path& assets) {
    // Directory order is unspecified, so each list is sorted before hashing; walkers always follow
    // scenes.
    std::vector<fs::path> scenes, walkers;
    for (const auto& e : fs::directory_iterator(assets / "scenes"))
        if (e.path().extension() == ".json") scenes.push_back(e.path());
    for (const auto& e : fs::directory_iterator(assets / "templates")) {
        const std::string name = e.path().filename().string();
        if (name.ends_with("Walker.json")) walkers.push_back(e.path());
    }
    std::sort(scenes.begin(), scenes.end());
    std::sort(walkers.begin(), walkers.end());
    scenes.insert(scenes.end(), walkers.begin(), walkers.end());
    std::uint64_t h = 0xCBF29CE484222325ull;
    // Each byte is xored in before the multiplication, the FNV-1a order, and the product wraps at
    // 64 bits. The script must do the same to reach the same hash.
    auto mix = [&h](const std::string& bytes) {
        for (unsigned char b : bytes) {
            h ^= b;
            h *= 0x100000001B3ull;
        }
    };
    for (const fs::path& f : scenes) {
        // The name goes in before the content, so renaming a file changes the hash. Only the
        // parent folder's name is used, so the place of the assets on disk does not.
        mix(f.parent_path().filename().string() + "/" + f.filename().string() + "\n");
        std::ifstream in(f, std::ios::binary);
        mix(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // Sixteen hex digits and the terminating zero.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

}  // namespace

// Only the report's first line is compared; the picture just has to exist.
TEST(BalanceReport, IsMadeFromTheLevelsAsTheyShip) {
    const fs::path assets = HOLDFAST_ASSETS_DIR;
    const fs::path report = assets.parent_path() / "docs/balance.md";
    ASSERT_TRUE(fs::exists(report)) << report;
    ASSERT_TRUE(fs::exists(assets.parent_path() / "docs/balance.png"));
    std::ifstream in(report);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "Level data hash: " + levelHash(assets))
        << "the level data changed since docs/balance.md was made: run tools/balance.sh";
}
