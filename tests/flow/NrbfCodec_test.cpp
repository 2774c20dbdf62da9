// Save-file codec: exact bytes of both records, round trips, and refusal of damaged files.
#include "flow/NrbfCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Tovik::Common::GridData;
using Tovik::Common::ManagedDictionary;
using Tovik::Common::ManagedList;
using Tovik::Common::NrbfCodec;
using Tovik::Common::PlayerData;
using Tovik::Common::SaveReadStatus;
using Bytes = std::vector<std::uint8_t>;

// Expected files are spelled as hex groups (H) and the texts between them (T), length prefixes
// written out by hand, so they read like a dump of the file.
Bytes H(std::string_view hex) {
    Bytes bytes;
    std::string digits;
    for (char c : hex) {
        if (c != ' ') digits += c;
    }
    // Takes two digits per byte, after the spaces are gone, so the grouping in the expected files
    // is free: "0C 02000000" and "0C02000000" give the same five bytes. An odd digit at the end
    // would be dropped.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}
Bytes T(std::string_view text) {
    return Bytes(text.begin(), text.end());
}
// Takes the left side by value and appends to that copy, so the shared constants in a chain of +
// stay unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr std::string_view kCorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kInt = "[System.Int32, " + std::string(kCorlib) + "]";
// The length prefixes in the expected files depend on these names. This one has 127 characters,
// the most that fits in one prefix byte (7F). The dictionary name has 224, which takes two: E0 01,
// that is 96 + 1 * 128. Changing a name means changing its prefixes by hand.
const std::string kList =
    "System.Collections.Generic.List`1[[System.Single, " + std::string(kCorlib) + "]]";
const std::string kDictionary =
    "System.Collections.Generic.Dictionary`2[" + kInt + "," + kInt + "]";
const std::string kComparer = "System.Collections.Generic.GenericEqualityComparer`1[" + kInt + "]";
const std::string kPair = "System.Collections.Generic.KeyValuePair`2[" + kInt + "," + kInt + "]";

// Both files begin with this: the header, which names object 1 as the root, and then library 2,
// whose name has 63 characters (3F). Numbers are little-endian, so 01000000 is 1 and FFFFFFFF is
// -1.
const Bytes kPreamble = H("00 01000000 FFFFFFFF 01000000 00000000") + H("0C 02000000 3F") +
                        T("Holdfast, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");

PlayerData SamplePlayer() {
    PlayerData data;
    data.level = "L1";
    data.resource = 12.5f;
    data.playCounter = 3;
    data.progressStartLevel = 1;
    data.progressEndLevel = 2;
    data.prices = std::make_shared<ManagedList>(std::vector<float>{10.0f, 20.0f});
    data.prices->Add(30.0f);  // capacity 2 -> 4, version 1
    return data;
}

// clang-format off
Bytes SamplePlayerBytes() {
    // The root, object 1, holds its values inline: the level as string 3, then 12.5 (00004841), 3,
    // 1 and 2, and last a reference to list 4. The list in turn refers to float array 5 and gives
    // count 3 and version 1. The array is written at its full capacity of 4, so a 0 follows 10, 20
    // and 30. The lone 0B at the end closes the message.
    return kPreamble +
        H("05 01000000 17") + T("Tovik.Common.PlayerData") + H("06000000") +
            H("05") + T("level") + H("08") + T("resource") + H("0B") + T("playCounter") +
            H("12") + T("progressStartLevel") + H("10") + T("progressEndLevel") + H("06") + T("prices") +
            H("01 00 00 00 00 03  0B 08 08 08  7F") + T(kList) + H("02000000") +
            H("06 03000000 02") + T("L1") + H("00004841 03000000 01000000 02000000 09 04000000") +
        H("04 04000000 7F") + T(kList) + H("03000000") +
            H("06") + T("_items") + H("05") + T("_size") + H("08") + T("_version") +
            H("07 00 00  0B 08 08") +
            H("09 05000000 03000000 01000000") +
        H("0F 05000000 04000000 0B  00002041 0000A041 0000F041 00000000") +
        H("0B");
}
// clang-format on

// The grid file up to the dictionary's members; `pairs` says whether KeyValuePairs is one.
Bytes GridHead(bool pairs) {
    // A class record lists all member names first, then all their kinds, then the extra type
    // details. The three parts are built side by side because the optional fourth member has to be
    // added to each of them, and the member count must change with it.
    Bytes members = H("07") + T("Version") + H("08") + T("Comparer") + H("08") + T("HashSize");
    Bytes types = H("00 03 00");
    Bytes extra = H("08 9101") + T(kComparer) + H("08");
    if (pairs) {
        members = members + H("0D") + T("KeyValuePairs");
        types = types + H("03");
        extra = extra + H("E401") + T(kPair + "[]");
    }
    // clang-format off
    return kPreamble +
        H("05 01000000 15") + T("Tovik.Common.GridData") + H("01000000 0B") + T("currentGrid") +
            H("03 E001") + T(kDictionary) + H("02000000 09 03000000") +
        H("04 03000000 E001") + T(kDictionary) + H(pairs ? "04000000" : "03000000") +
            members + types + extra;
    // clang-format on
}

const Bytes kComparerRecord = H("04 04000000 9101") + T(kComparer) + H("00000000");

GridData GridOf(std::shared_ptr<ManagedDictionary> dictionary) {
    return GridData(std::move(dictionary));
}

TEST(NrbfCodec, WritesPlayerDataAsTheStandardFormatterDoes) {
    EXPECT_EQ(NrbfCodec::WritePlayerData(SamplePlayer()), SamplePlayerBytes());
}

TEST(NrbfCodec, WritesGridDataAsTheStandardFormatterDoes) {
    // Two adds give version 2 and hash size 3. The first pair in the array carries the class
    // metadata under id -6 (FAFFFFFF). The second has id -7 and only points back to -6, so the
    // names "key" and "value" are written once.
    auto filled = std::make_shared<ManagedDictionary>();
    filled->Add(2, 5);
    filled->Add(5, 7);
    // clang-format off
    const Bytes filledBytes = GridHead(true) +
            H("02000000 09 04000000 03000000 09 05000000") +
        kComparerRecord +
        H("07 05000000 00 01000000 02000000 03 E201") + T(kPair) +
            H("04 FAFFFFFF E201") + T(kPair) + H("02000000 03") + T("key") + H("05") + T("value") +
                H("00 00 08 08  02000000 05000000") +
            H("01 F9FFFFFF FAFFFFFF 05000000 07000000") +
        H("0B");
    // clang-format on
    EXPECT_EQ(NrbfCodec::WriteGridData(GridOf(filled)), filledBytes);

    // With hash size 0 the KeyValuePairs member is left out altogether, so the record has three
    // members and no array follows the comparer.
    const Bytes neverFilled =
        GridHead(false) + H("00000000 09 04000000 00000000") + kComparerRecord + H("0B");
    EXPECT_EQ(NrbfCodec::WriteGridData(GridOf(std::make_shared<ManagedDictionary>())), neverFilled);

    // Clearing keeps the hash size at 3 and counts as a change, so the version is 2. The pairs
    // member is therefore still present and refers to an array of length 0, unlike in the
    // never-filled case.
    auto cleared = std::make_shared<ManagedDictionary>();
    cleared->Add(1, 1);
    cleared->Clear();
    const Bytes clearedBytes = GridHead(true) + H("02000000 09 04000000 03000000 09 05000000") +
                               kComparerRecord + H("07 05000000 00 01000000 00000000 03 E201") +
                               T(kPair) + H("0B");
    EXPECT_EQ(NrbfCodec::WriteGridData(GridOf(cleared)), clearedBytes);
}

TEST(NrbfCodec, PlayerDataRoundTripKeepsRisenPricesAndBookkeeping) {
    PlayerData data = SamplePlayer();
    data.level = "Niveau \xC3\xA9t\xC3\xA9";  // UTF-8 survives
    data.resource = 0.0f;
    data.playCounter = -7;
    // Counts as a change like Add, so the version goes from 1 to 2, which is checked below.
    data.prices->Set(1, 26.0f);  // a price rise
    auto read = NrbfCodec::ReadPlayerData(NrbfCodec::WritePlayerData(data));
    ASSERT_EQ(read.status, SaveReadStatus::Ok) << read.error;
    const PlayerData& back = *read.record;
    EXPECT_EQ(back.level, data.level);
    EXPECT_EQ(back.resource, 0.0f);
    EXPECT_EQ(back.playCounter, -7);
    EXPECT_EQ(back.progressStartLevel, 1);
    EXPECT_EQ(back.progressEndLevel, 2);
    EXPECT_EQ((*back.prices)[1], 26.0f);
    EXPECT_EQ(back.prices->Version(), 2);
    EXPECT_EQ(*back.prices, *data.prices);  // the whole array, count and version

    // A default record already has a price list, with capacity 0, so it can be written without the
    // refusal that a null list gets.
    PlayerData empty;
    auto emptyRead = NrbfCodec::ReadPlayerData(NrbfCodec::WritePlayerData(empty));
    ASSERT_EQ(emptyRead.status, SaveReadStatus::Ok) << emptyRead.error;
    EXPECT_EQ(emptyRead.record->level, "");
    EXPECT_EQ(emptyRead.record->prices->Capacity(), 0u);
}

TEST(NrbfCodec, GridDataRoundTrips) {
    struct Case {
        const char* name;
        void (*fill)(ManagedDictionary&);
    };
    const Case cases[] = {
        {"never filled", [](ManagedDictionary&) {}},
        {"filled then cleared",
         [](ManagedDictionary& d) {
             for (int i = 0; i < 5; ++i) d.Add(i, i + 1);
             d.Clear();
         }},
        {"twenty cells",
         [](ManagedDictionary& d) {
             for (int i = 19; i >= 0; --i) d.Add(i, 1 << (i % 5));
         }},
        {"a freed slot reused",
         [](ManagedDictionary& d) {
             d.Add(1, 10);
             d.Add(2, 20);
             d.Add(3, 30);
             d.Remove(2);
             d.Add(4, 40);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dictionary = std::make_shared<ManagedDictionary>();
        c.fill(*dictionary);
        auto read = NrbfCodec::ReadGridData(NrbfCodec::WriteGridData(GridOf(dictionary)));
        ASSERT_EQ(read.status, SaveReadStatus::Ok) << read.error;
        const ManagedDictionary& back = *read.record->currentGrid;
        // Entries alone would not be enough: version and hash size are written to the file too, so
        // a dictionary that lost them would be saved with different bytes next time.
        EXPECT_EQ(back.Entries(), dictionary->Entries());
        EXPECT_EQ(back.Version(), dictionary->Version());
        EXPECT_EQ(back.HashSize(), dictionary->HashSize());
    }
}

// The reader goes through the whole file before it judges the class. An intact file of the other
// kind gives WrongClass, but the same file without its closing byte gives Unreadable.
TEST(NrbfCodec, TheOtherRecordIsWrongClassNotUnreadable) {
    const Bytes grid = NrbfCodec::WriteGridData(GridOf(std::make_shared<ManagedDictionary>()));
    const Bytes player = NrbfCodec::WritePlayerData(SamplePlayer());
    EXPECT_EQ(NrbfCodec::ReadPlayerData(grid).status, SaveReadStatus::WrongClass);
    EXPECT_EQ(NrbfCodec::ReadGridData(player).status, SaveReadStatus::WrongClass);
    EXPECT_FALSE(NrbfCodec::ReadGridData(player).record.has_value());
    // Damage in the other record still counts as damage.
    Bytes damaged = grid;
    damaged.pop_back();
    EXPECT_EQ(NrbfCodec::ReadPlayerData(damaged).status, SaveReadStatus::Unreadable);
}

TEST(NrbfCodec, WriterRefusesNullContainers) {
    PlayerData data;
    data.prices.reset();
    EXPECT_THROW(NrbfCodec::WritePlayerData(data), std::invalid_argument);
    EXPECT_THROW(NrbfCodec::WriteGridData(GridData(nullptr)), std::invalid_argument);
}

// Tries each length from 0 up to one byte short of the whole, with both readers on both files.
// Even a prefix of the other record must not be reported as WrongClass, and each refusal of the
// player reader has to carry an error text.
TEST(NrbfCodec, EveryTruncationIsUnreadable) {
    auto grid = std::make_shared<ManagedDictionary>();
    grid->Add(0, 1);
    grid->Add(4, 2);
    for (const Bytes& whole :
         {NrbfCodec::WritePlayerData(SamplePlayer()), NrbfCodec::WriteGridData(GridOf(grid))}) {
        for (std::size_t length = 0; length < whole.size(); ++length) {
            const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            const auto player = NrbfCodec::ReadPlayerData(prefix);
            const auto gridRead = NrbfCodec::ReadGridData(prefix);
            ASSERT_EQ(player.status, SaveReadStatus::Unreadable) << "length " << length;
            ASSERT_EQ(gridRead.status, SaveReadStatus::Unreadable) << "length " << length;
            ASSERT_FALSE(player.error.empty());
        }
    }
}

// Replaces the first occurrence of `from` by `to`; the test fails if there is none.
Bytes Patch(Bytes bytes, const Bytes& from, const Bytes& to) {
    // Only the first match is replaced, so the patterns take in enough neighbouring bytes to hit
    // the intended place. A miss is reported with EXPECT_NE, because ASSERT_NE cannot be used in a
    // function that returns a value.
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(at, bytes.end()) << "pattern not found";
    if (at == bytes.end()) return bytes;
    // Erasing invalidates the old iterator, so the returned one is kept for the insert. The
    // replacement may be longer or shorter than what it replaces.
    at = bytes.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
    bytes.insert(at, to.begin(), to.end());
    return bytes;
}

TEST(NrbfCodec, DamagedPlayerFilesAreUnreadable) {
    const Bytes good = NrbfCodec::WritePlayerData(SamplePlayer());
    const Bytes arrayHead = H("0F 05000000 04000000");
    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;  // a fragment of the expected error text
    };
    // Each case breaks one rule of a good file. A length of FFFFFF7F is 2147483647, which must be
    // refused before memory is set aside for it. Array length 5 needs 20 bytes where only 17 are
    // left. String length FFFFFFFF07 still fits in 31 bits, while FFFFFFFF0F needs 32. List count
    // 5 exceeds the 4 slots of its array. The price 30 (0000F041) turns into a NaN (0000C07F). The
    // stray object goes in before a new closing byte, so that it is read as part of the message.
    const Case cases[] = {
        {"trailing garbage", good + H("00"), "after the message end"},
        {"no header", Patch(good, H("00 01000000"), H("05 01000000")), "header"},
        {"format 2.0", Patch(good, H("01000000 00000000 0C"), H("02000000 00000000 0C")),
         "version"},
        {"library name not UTF-8", Patch(good, T("Holdfast,"), H("C0 80") + T("ldfast,")),
         "library name"},
        {"second library",
         Patch(good, H("05 01000000"), H("0C 07000000 01") + T("H") + H("05 01000000")),
         "more than one library"},
        {"unknown class", Patch(good, T("PlayerData"), T("PlayerDatb")), "unknown class"},
        {"wrong member name", Patch(good, T("playCounter"), T("playCountex")), "wrong members"},
        {"wrong member type", Patch(good, H("01 00 00 00 00 03"), H("01 00 00 00 00 04")),
         "game class"},
        {"int where a float was", Patch(good, H("0B 08 08 08"), H("08 08 08 08")), "wrong members"},
        {"member count huge",
         Patch(good, T("PlayerData") + H("06000000"), T("PlayerData") + H("FFFFFF7F")), "members"},
        {"duplicate id", Patch(good, H("06 03000000"), H("06 04000000")), "duplicate id 4"},
        {"object id 0", Patch(good, H("06 03000000"), H("06 00000000")), "object id 0"},
        {"dangling reference", Patch(good, H("09 05000000"), H("09 09000000")), "missing object 9"},
        {"reference to the wrong kind", Patch(good, H("09 04000000"), H("09 05000000")),
         "not a list"},
        {"root missing", Patch(good, H("00 01000000"), H("00 08000000")), "missing object 8"},
        {"array length huge", Patch(good, arrayHead, H("0F 05000000 FFFFFF7F")), "floats"},
        {"array length negative", Patch(good, arrayHead, H("0F 05000000 FFFFFFFF")), "floats"},
        {"array longer than the file", Patch(good, arrayHead, H("0F 05000000 05000000")), "floats"},
        {"array of ints", Patch(good, arrayHead + H("0B"), arrayHead + H("08")), "singles"},
        {"string length huge", Patch(good, H("06 03000000 02"), H("06 03000000 FFFFFFFF07")),
         "string of"},
        {"string length over 31 bits",
         Patch(good, H("06 03000000 02"), H("06 03000000 FFFFFFFF0F")), "31 bits"},
        {"level not UTF-8", Patch(good, T("L1"), H("C0 80")), "UTF-8"},
        {"list count past capacity",
         Patch(good, H("09 05000000 03000000"), H("09 05000000 05000000")), "does not fit"},
        {"list count negative", Patch(good, H("09 05000000 03000000"), H("09 05000000 FFFFFFFF")),
         "does not fit"},
        {"price not finite", Patch(good, H("0000F041"), H("0000C07F")), "finite"},
        {"unexpected record", Patch(good, H("0F 05000000"), H("10 05000000")), "record type 16"},
        {"null in place of the list", Patch(good, H("09 04000000"), H("0A")), "record type 10"},
        {"stray object", Bytes(good.begin(), good.end() - 1) + H("0F 07000000 00000000 0B 0B"),
         "nothing refers to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = NrbfCodec::ReadPlayerData(c.bytes);
        EXPECT_EQ(read.status, SaveReadStatus::Unreadable);
        EXPECT_FALSE(read.record.has_value());
        // The status is the same for all the cases, so the text is what proves that the intended
        // check refused the file and not some other one.
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
}

TEST(NrbfCodec, DamagedGridFilesAreUnreadable) {
    auto dictionary = std::make_shared<ManagedDictionary>();
    dictionary->Add(2, 5);
    dictionary->Add(5, 7);
    const Bytes good = NrbfCodec::WriteGridData(GridOf(dictionary));
    const Bytes empty = NrbfCodec::WriteGridData(GridOf(std::make_shared<ManagedDictionary>()));
    const Bytes arrayHead = H("07 05000000 00 01000000 02000000");
    // In order: version 2, the reference to comparer 4, hash size 3 and the reference to pair
    // array 5. The hash-size cases replace the whole run, since 03000000 alone also occurs earlier
    // as the dictionary's id.
    const Bytes dictionaryValues = H("02000000 09 04000000 03000000 09 05000000");
    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    // The hash size must agree with the pairs: 0 with pairs present is refused, and so is 3
    // without them. Array length 3 finds the closing byte where a third pair should begin. The
    // duplicate key turns the second pair's 5 into 2, the key of the first. F0FFFFFF is -16, an id
    // under which no metadata was written, and FAFFFFFF gives the second pair the id -6 of the
    // first. In the last case the comparer's reference points back at dictionary 3, which the root
    // already refers to.
    const Case cases[] = {
        {"duplicate key",
         Patch(good, H("01 F9FFFFFF FAFFFFFF 05000000"), H("01 F9FFFFFF FAFFFFFF 02000000")),
         "key twice"},
        {"hash size negative",
         Patch(good, dictionaryValues, H("02000000 09 04000000 FFFFFFFF 09 05000000")),
         "hash size"},
        {"hash size huge",
         Patch(good, dictionaryValues, H("02000000 09 04000000 FFFFFF7F 09 05000000")),
         "hash size"},
        {"pairs with hash size 0",
         Patch(good, dictionaryValues, H("02000000 09 04000000 00000000 09 05000000")),
         "hash size"},
        {"hash size without pairs",
         Patch(empty, H("09 04000000 00000000"), H("09 04000000 03000000")), "hash size"},
        {"pair array length huge", Patch(good, arrayHead, H("07 05000000 00 01000000 FFFFFF7F")),
         "pairs"},
        {"pair array longer than the file",
         Patch(good, arrayHead, H("07 05000000 00 01000000 03000000")), "array element"},
        {"jagged array", Patch(good, H("07 05000000 00"), H("07 05000000 01")),
         "single-dimensional"},
        {"rank 2", Patch(good, H("07 05000000 00 01000000"), H("07 05000000 00 02000000")), "rank"},
        {"metadata never written",
         Patch(good, H("01 F9FFFFFF FAFFFFFF"), H("01 F9FFFFFF F0FFFFFF")), "no class metadata"},
        {"duplicate element id", Patch(good, H("01 F9FFFFFF"), H("01 FAFFFFFF")),
         "duplicate id -6"},
        {"comparer of another kind",
         Patch(good, T("GenericEqualityComparer"), T("GenericEqualityComparex")), "wrong members"},
        {"dictionary referenced twice", Patch(good, H("09 04000000"), H("09 03000000")),
         "referenced twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = NrbfCodec::ReadGridData(c.bytes);
        EXPECT_EQ(read.status, SaveReadStatus::Unreadable);
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
}

}  // namespace
