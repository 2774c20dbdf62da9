// The list and dictionary keep the .NET bookkeeping that the save files record.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/ManagedDictionary.h"
#include "core/ManagedList.h"

namespace {

using Tovik::Common::ManagedDictionary;
using Tovik::Common::ManagedList;

// Checks two containers against the bookkeeping of their .NET counterparts: capacity or hash size,
// a version that counts changes, and the order of slots. The tests add, overwrite, remove and
// clear, then compare these numbers after each stage. The FromParts tests go the other way,
// building a container from recorded parts and expecting an empty result when the parts contradict
// each other.
TEST(ManagedList, CapacityDoublesFromFourAndEveryChangeCounts) {
    ManagedList list;
    EXPECT_EQ(list.Capacity(), 0u);
    // Each pair is a count and the capacity expected at it. Growth comes with the add that finds
    // the array full, so the fifth add turns 4 into 8 and the seventeenth turns 16 into 32.
    const std::pair<int, std::size_t> expected[] = {{1, 4}, {4, 4},  {5, 8},
                                                    {8, 8}, {9, 16}, {17, 32}};
    int added = 0;
    for (const auto& [count, capacity] : expected) {
        while (added < count) list.Add(static_cast<float>(++added));
        EXPECT_EQ(list.Capacity(), capacity) << "after " << count << " adds";
        EXPECT_EQ(list.Version(), count);
    }
    EXPECT_EQ(list.Count(), 17u);
    EXPECT_EQ(list.Items()[17], 0.0f);  // slots past the count stay zero

    list.Set(0, 99.0f);
    EXPECT_EQ(list[0], 99.0f);
    EXPECT_EQ(list.Version(), 18);
    // Slot 17 exists in the array of 32, but access is bounded by the count of 17, not by the
    // capacity.
    EXPECT_THROW(list.Set(17, 1.0f), std::out_of_range);
    EXPECT_THROW((void)list[17], std::out_of_range);
}

TEST(ManagedList, BuiltFromValuesHasExactlyThatCapacity) {
    ManagedList list(std::vector<float>{1.0f, 2.0f, 3.0f});
    EXPECT_EQ(list.Capacity(), 3u);
    EXPECT_EQ(list.Version(), 0);
    list.Add(4.0f);
    // Doubling starts from the exact size, so 3 becomes 6 and not the 4 or 8 of a list grown from
    // empty.
    EXPECT_EQ(list.Capacity(), 6u);
}

TEST(ManagedList, FromPartsKeepsTheRecordedArray) {
    // The arguments are the whole array, the count in use and the version. The 7 lies past the
    // count of 2 and must survive, because the array is recorded with its unused slots.
    auto list = ManagedList::FromParts({1.0f, 2.0f, 7.0f}, 2, 41);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->Count(), 2u);
    EXPECT_EQ(list->Capacity(), 3u);
    EXPECT_EQ(list->Version(), 41);
    EXPECT_EQ(list->Items()[2], 7.0f);
    // A count larger than the array, or below zero, cannot describe a list and gives no value.
    EXPECT_FALSE(ManagedList::FromParts({1.0f}, 2, 0).has_value());
    EXPECT_FALSE(ManagedList::FromParts({1.0f}, -1, 0).has_value());
}

TEST(ManagedDictionary, HashSizeGrowsThroughThePrimeSeries) {
    ManagedDictionary dictionary;
    EXPECT_EQ(dictionary.HashSize(), 0u);
    // A full table grows to the first prime of the series that is at least twice its size: the
    // eighth add finds 7 slots full, needs 14 and takes 17; the eighteenth needs 34 and takes 37.
    const std::pair<int, std::size_t> expected[] = {{1, 3},     {3, 3},    {4, 7},   {7, 7},
                                                    {8, 17},    {18, 37},  {38, 89}, {90, 197},
                                                    {198, 431}, {432, 919}};
    int added = 0;
    for (const auto& [count, hashSize] : expected) {
        while (added < count) {
            dictionary.Add(added, added * 2);
            ++added;
        }
        EXPECT_EQ(dictionary.HashSize(), hashSize) << "after " << count << " adds";
        EXPECT_EQ(dictionary.Version(), count);
    }
    EXPECT_EQ(dictionary.EntryAt(100), std::make_pair(100, 200));
    EXPECT_EQ(ManagedDictionary::GetPrime(7199370), 7199371u);  // past the table
    EXPECT_EQ(ManagedDictionary::GetPrime(8000000), 8000017u);
}

TEST(ManagedDictionary, ClearKeepsTheBucketsAndCountsAsAChange) {
    ManagedDictionary dictionary;
    dictionary.Clear();  // the reference runtime counts even this
    EXPECT_EQ(dictionary.Version(), 1);
    EXPECT_EQ(dictionary.HashSize(), 0u);
    for (int i = 0; i < 5; ++i) dictionary.Add(i, i);
    dictionary.Clear();
    EXPECT_EQ(dictionary.Count(), 0u);
    EXPECT_EQ(dictionary.HashSize(), 7u);
    // One for the clear of the empty dictionary, five for the adds and one for the second clear.
    EXPECT_EQ(dictionary.Version(), 7);
    EXPECT_FALSE(dictionary.ContainsKey(0));
    // Refilling uses the kept slots before growing.
    for (int i = 0; i < 7; ++i) dictionary.Add(10 + i, i);
    EXPECT_EQ(dictionary.HashSize(), 7u);
    // The seven adds above filled the seven kept slots, so this eighth one forces the growth to
    // 17.
    dictionary.Add(99, 0);
    EXPECT_EQ(dictionary.HashSize(), 17u);
    EXPECT_EQ(dictionary.EntryAt(0), std::make_pair(10, 0));
}

TEST(ManagedDictionary, RemovedSlotIsReusedInPlace) {
    ManagedDictionary dictionary;
    dictionary.Add(1, 10);
    dictionary.Add(2, 20);
    dictionary.Add(3, 30);
    EXPECT_TRUE(dictionary.Remove(2));
    EXPECT_FALSE(dictionary.Remove(2));
    // Three adds and one successful removal make 4.
    EXPECT_EQ(dictionary.Version(), 4);  // a miss changes nothing
    dictionary.Add(4, 40);
    // Entries come in slot order, not in order of adding: key 4 takes the slot that key 2 left,
    // between 1 and 3. The table therefore stays at 3 slots.
    const std::vector<ManagedDictionary::Entry> order = {{1, 10}, {4, 40}, {3, 30}};
    EXPECT_EQ(dictionary.Entries(), order);
    EXPECT_EQ(dictionary.HashSize(), 3u);
}

TEST(ManagedDictionary, LookupsAndIndexerSet) {
    ManagedDictionary dictionary;
    dictionary.Set(5, 1);
    dictionary.Set(6, 2);
    dictionary.Set(5, 3);  // in place: keeps its position
    EXPECT_EQ(dictionary.EntryAt(0), std::make_pair(5, 3));
    // Overwriting the value of key 5 counts as a change just like the two insertions.
    EXPECT_EQ(dictionary.Version(), 3);
    std::int32_t value = 0;
    EXPECT_TRUE(dictionary.TryGetValue(6, value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(dictionary.TryGetValue(7, value));
    EXPECT_EQ(dictionary.At(5), 3);
    EXPECT_THROW(dictionary.At(7), std::out_of_range);
    EXPECT_THROW(dictionary.Add(5, 0), std::invalid_argument);
    EXPECT_THROW(dictionary.EntryAt(2), std::out_of_range);
}

TEST(ManagedDictionary, FromPartsRebuildsAsDeserialisingDoes) {
    const std::vector<ManagedDictionary::Entry> pairs = {{4, 1}, {2, 2}};
    auto dictionary = ManagedDictionary::FromParts(12, 5, pairs);
    ASSERT_TRUE(dictionary.has_value());
    EXPECT_EQ(dictionary->HashSize(), 7u);  // rounded up to the series
    EXPECT_EQ(dictionary->Version(), 12);
    EXPECT_EQ(dictionary->Entries(), pairs);

    const std::vector<ManagedDictionary::Entry> many = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
    EXPECT_EQ(ManagedDictionary::FromParts(0, 3, many)->HashSize(), 7u);  // grows as adding would
    EXPECT_FALSE(
        ManagedDictionary::FromParts(0, 3, std::vector<ManagedDictionary::Entry>{{1, 0}, {1, 1}}));
    // Size 0 is valid only without pairs, as the last check shows; with pairs, or with a negative
    // size, there is no result.
    EXPECT_FALSE(ManagedDictionary::FromParts(0, 0, pairs));
    EXPECT_FALSE(ManagedDictionary::FromParts(0, -1, {}));
    EXPECT_EQ(ManagedDictionary::FromParts(3, 0, {})->HashSize(), 0u);
}

}  // namespace
