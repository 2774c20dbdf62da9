// The save codec's reader and writer against each other: what the writer accepts reads back
// unchanged, and what the reader would refuse is never written.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow/NrbfCodec.h"

namespace {

using Tovik::Common::GridData;
using Tovik::Common::ManagedDictionary;
using Tovik::Common::ManagedList;
using Tovik::Common::NrbfCodec;
using Tovik::Common::PlayerData;
using Tovik::Common::SaveReadStatus;
using Bytes = std::vector<std::uint8_t>;

// Either the writer refuses the record, or the file it writes reads back and re-writes to the
// very same bytes.
template <typename Record, typename Write, typename Read>
bool WrittenAndReadBack(const Record& record, Write write, Read read) {
    Bytes bytes;
    try {
        // Only std::invalid_argument counts as a refusal. An exception of another type leaves this
        // helper and fails the test, so a crash in the writer is not taken for a limit being
        // enforced.
        bytes = write(record);
    } catch (const std::invalid_argument&) {
        return false;
    }
    const auto back = read(bytes);
    EXPECT_EQ(back.status, SaveReadStatus::Ok) << back.error;
    // The status check above does not stop the function, so a failed read still gets here and must
    // not be dereferenced. The result stays true in that case: it tells only that the writer
    // accepted the record, and the expectation reports the bad read.
    if (back.record) {
        EXPECT_EQ(write(*back.record), bytes);
    }
    return true;
}

bool PlayerSaved(const PlayerData& data) {
    return WrittenAndReadBack(data, NrbfCodec::WritePlayerData, NrbfCodec::ReadPlayerData);
}
bool GridSaved(const ManagedDictionary& grid) {
    // The grid is copied into a new shared dictionary, so a caller can go on changing its own grid
    // after the save.
    return WrittenAndReadBack(GridData(std::make_shared<ManagedDictionary>(grid)),
                              NrbfCodec::WriteGridData, NrbfCodec::ReadGridData);
}

TEST(NrbfLimits, PlayerRecordsAtTheLimitsSaveAndPastThemAreRefused) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(PlayerData&);
        bool saved;
    };
    const Case cases[] = {
        {"level at the length cap",
         [](PlayerData& d) { d.level.assign(NrbfCodec::kMaxStringBytes, 'L'); }, true},
        {"level past the length cap",
         [](PlayerData& d) { d.level.assign(NrbfCodec::kMaxStringBytes + 1, 'L'); }, false},
        {"level not UTF-8", [](PlayerData& d) { d.level = "\xC0\x80"; }, false},
        {"largest coins", [](PlayerData& d) { d.resource = FLT_MAX; }, true},
        {"infinite coins", [](PlayerData& d) { d.resource = INFINITY; }, false},
        {"coins not a number", [](PlayerData& d) { d.resource = NAN; }, false},
        {"infinite price", [](PlayerData& d) { d.prices->Set(0, -INFINITY); }, false},
        {"prices at the element cap",
         [](PlayerData& d) {
             d.prices =
                 std::make_shared<ManagedList>(std::vector<float>(NrbfCodec::kMaxElements, 1.0f));
         },
         true},
        {"prices past the element cap",
         [](PlayerData& d) {
             d.prices = std::make_shared<ManagedList>(
                 std::vector<float>(NrbfCodec::kMaxElements + 1, 1.0f));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a record that would save, so its one change alone decides the
        // outcome. The prices must be filled before the change runs, since the infinite price case
        // overwrites index 0.
        PlayerData data;
        data.level = "Level01";
        data.prices = std::make_shared<ManagedList>(std::vector<float>{5.0f, 8.0f});
        c.change(data);
        EXPECT_EQ(PlayerSaved(data), c.saved);
    }
}

TEST(NrbfLimits, AGridReadAtTheHashSizeCapSavesAndLoadsAgain) {
    // A file may record any hash size up to the cap; reading rounds it up through the prime
    // series, and the rounded size must still be one the reader takes.
    EXPECT_EQ(ManagedDictionary::GetPrime(NrbfCodec::kMaxHashSize),
              static_cast<std::size_t>(NrbfCodec::kMaxHashSize));
    const ManagedDictionary::Entry pairs[] = {{0, 1}, {4, 2}};
    // The size just under the cap matters because it is rounded up: if the cap were not itself in
    // the prime series, rounding could step past it and the saved file would be refused on
    // reading.
    for (std::int32_t hashSize : {1 << 20, NrbfCodec::kMaxHashSize - 1, NrbfCodec::kMaxHashSize}) {
        SCOPED_TRACE(hashSize);
        auto grid = ManagedDictionary::FromParts(3, hashSize, pairs);
        ASSERT_TRUE(grid);
        EXPECT_TRUE(GridSaved(*grid));
    }
    // FromParts builds a dictionary one past the cap without complaint, so the limit is enforced
    // by the writer, and that is what the refusal below shows.
    auto past = ManagedDictionary::FromParts(3, NrbfCodec::kMaxHashSize + 1, pairs);
    ASSERT_TRUE(past);
    EXPECT_FALSE(GridSaved(*past));
}

TEST(NrbfLimits, AGridPastTheElementCapIsNotWritten) {
    ManagedDictionary grid;
    // Keys 0 to kMaxElements - 1 are distinct, which makes exactly kMaxElements entries, the
    // largest grid that is still written.
    for (std::int32_t key = 0; key < static_cast<std::int32_t>(NrbfCodec::kMaxElements); ++key)
        grid.Add(key, 1);
    EXPECT_TRUE(GridSaved(grid));
    // The loop never used -1, so this adds a new entry and brings the count to kMaxElements + 1.
    grid.Add(-1, 1);
    EXPECT_FALSE(GridSaved(grid));
}

// A file that cannot be opened gives an empty vector here rather than an error, so callers assert
// the read status before they look at the record.
Bytes Fixture(const char* name) {
    std::ifstream in(std::filesystem::path(HOLDFAST_FIXTURES_DIR) / "saves" / name,
                     std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Written by the reference formatter under the library name another build would give
// (tests/mono/NrbfReference.cs with HOLDFAST_SAVE_LIBRARY set).
TEST(NrbfLimits, SavesUnderAnotherLibraryNameLoad) {
    const auto player = NrbfCodec::ReadPlayerData(Fixture("manager-other-library.tovik"));
    ASSERT_EQ(player.status, SaveReadStatus::Ok) << player.error;
    EXPECT_EQ(player.record->level, "Level02");
    EXPECT_EQ(player.record->resource, 100.0f);
    EXPECT_EQ(player.record->playCounter, 7);
    EXPECT_EQ(player.record->prices->Count(), 3u);
    EXPECT_EQ((*player.record->prices)[2], 50.0f);

    const auto grid = NrbfCodec::ReadGridData(Fixture("grid-other-library.tovik"));
    ASSERT_EQ(grid.status, SaveReadStatus::Ok) << grid.error;
    EXPECT_EQ(grid.record->currentGrid->At(3), 2);
    EXPECT_EQ(grid.record->currentGrid->Count(), 2u);
}

}  // namespace
