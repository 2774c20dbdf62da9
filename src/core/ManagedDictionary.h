// Int-to-int dictionary that keeps the bookkeeping of the .NET generic dictionary, for byte-exact
// saves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tovik::Common {

// The grid save file records the dictionary the way the .NET generic dictionary serialises itself:
// a change counter (`Version`), the bucket count (`HashSize`) and its entries in enumeration order.
// So this class keeps the same bookkeeping: entries sit in slots in insertion order, a removed
// entry's slot is reused by the next add (last freed, first reused), the bucket count starts at 3
// on the first add and grows through the .NET prime series (3, 7, 17, 37, 89, 197, 431, ...) when
// the slots run out, a cleared dictionary keeps its bucket count, and every change bumps the
// version (a clear too, even of an empty dictionary, as the reference runtime does).
class ManagedDictionary {
  public:
    using Entry = std::pair<std::int32_t, std::int32_t>;

    ManagedDictionary() = default;

    // Rebuilds a dictionary as the .NET dictionary does when it is deserialised: room for the
    // recorded hash size (rounded up to the prime series), the pairs added in order, then the
    // recorded version. Gives none for a negative hash size, pairs without room, or a duplicate
    // key.
    static std::optional<ManagedDictionary> FromParts(std::int32_t version, std::int32_t hashSize,
                                                      std::span<const Entry> pairs) {
        if (hashSize < 0 || (hashSize == 0 && !pairs.empty())) return std::nullopt;
        ManagedDictionary dictionary;
        if (hashSize > 0) dictionary.buckets_ = GetPrime(static_cast<std::size_t>(hashSize));
        for (const auto& [key, value] : pairs) {
            if (dictionary.index_.contains(key)) return std::nullopt;
            dictionary.Insert(key, value);
        }
        dictionary.version_ = version;
        return dictionary;
    }

    // Throws std::invalid_argument when the key is already present, as the .NET Add does.
    void Add(std::int32_t key, std::int32_t value) {
        if (index_.contains(key))
            throw std::invalid_argument("ManagedDictionary key already added");
        Insert(key, value);
        BumpVersion();
    }

    // The indexer's set: replaces the value of a present key in place, otherwise adds.
    void Set(std::int32_t key, std::int32_t value) {
        if (auto found = index_.find(key); found != index_.end()) {
            slots_[found->second].entry.second = value;
        } else {
            Insert(key, value);
        }
        BumpVersion();
    }

    bool Remove(std::int32_t key) {
        auto found = index_.find(key);
        if (found == index_.end()) return false;
        slots_[found->second] = Slot{};
        freeSlots_.push_back(found->second);
        index_.erase(found);
        BumpVersion();
        return true;
    }

    void Clear() {
        slots_.clear();
        freeSlots_.clear();
        index_.clear();
        BumpVersion();
    }

    bool ContainsKey(std::int32_t key) const { return index_.contains(key); }

    bool TryGetValue(std::int32_t key, std::int32_t& value) const {
        auto found = index_.find(key);
        if (found == index_.end()) return false;
        value = slots_[found->second].entry.second;
        return true;
    }

    // Throws std::out_of_range for a missing key, as the .NET indexer's get does.
    std::int32_t At(std::int32_t key) const {
        std::int32_t value = 0;
        if (!TryGetValue(key, value)) throw std::out_of_range("ManagedDictionary key not found");
        return value;
    }

    std::size_t Count() const { return index_.size(); }

    // The entry at `position` in enumeration order (slot order, freed slots skipped).
    Entry EntryAt(std::size_t position) const {
        for (const Slot& slot : slots_) {
            if (!slot.used) continue;
            if (position == 0) return slot.entry;
            --position;
        }
        throw std::out_of_range("ManagedDictionary position out of range");
    }

    // Every entry in enumeration order: what the save file lists as `KeyValuePairs`.
    std::vector<Entry> Entries() const {
        std::vector<Entry> entries;
        entries.reserve(Count());
        for (const Slot& slot : slots_) {
            if (slot.used) entries.push_back(slot.entry);
        }
        return entries;
    }

    std::int32_t Version() const { return version_; }
    // The .NET bucket count; 0 until the first entry is added.
    std::size_t HashSize() const { return buckets_; }

    bool operator==(const ManagedDictionary&) const = default;

    // The smallest prime of the .NET hash prime series that is at least `minimum`.
    static std::size_t GetPrime(std::size_t minimum) {
        static constexpr std::size_t kPrimes[] = {
            3,       7,       11,      17,      23,      29,      37,      47,      59,
            71,      89,      107,     131,     163,     197,     239,     293,     353,
            431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
            2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
            12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
            62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
            324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
            1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
        for (std::size_t prime : kPrimes) {
            if (prime >= minimum) return prime;
        }
        // Past the table .NET searches odd numbers, skipping primes that collide with its
        // secondary hash (those one more than a multiple of 101).
        for (std::size_t candidate = minimum | 1u;; candidate += 2) {
            if (IsPrime(candidate) && (candidate - 1) % 101 != 0) return candidate;
        }
    }

  private:
    struct Slot {
        Entry entry{0, 0};
        bool used = false;
        bool operator==(const Slot&) const = default;
    };

    static bool IsPrime(std::size_t candidate) {
        if (candidate % 2 == 0) return candidate == 2;
        for (std::size_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
            if (candidate % divisor == 0) return false;
        }
        return true;
    }

    // Takes the last freed slot if any; otherwise the next unused one, growing the buckets to the
    // prime at or above twice the count when every slot is taken (.NET keeps as many slots as
    // buckets).
    void Insert(std::int32_t key, std::int32_t value) {
        std::size_t slot = 0;
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            if (buckets_ == 0) {
                buckets_ = GetPrime(0);
            } else if (slots_.size() == buckets_) {
                buckets_ = GetPrime(2 * slots_.size());
            }
            slot = slots_.size();
            slots_.emplace_back();
        }
        slots_[slot] = Slot{{key, value}, true};
        index_[key] = slot;
    }

    // .NET counts changes in a 32-bit int that wraps; unsigned arithmetic wraps the same way.
    void BumpVersion() {
        version_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(version_) + 1u);
    }

    std::vector<Slot> slots_;             // used and freed slots, in slot order
    std::vector<std::size_t> freeSlots_;  // freed slots, the last freed at the back
    std::unordered_map<std::int32_t, std::size_t> index_;  // key -> its slot
    std::size_t buckets_ = 0;
    std::int32_t version_ = 0;
};

}  // namespace Tovik::Common
