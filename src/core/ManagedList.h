// List of floats that keeps the bookkeeping of the .NET generic list, so saved price lists match
// it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Tovik::Common {

// The manager save file records a list the way the .NET generic list serialises itself: its whole
// backing array (whose length is the capacity, unused slots included), the count and a change
// counter. To write files a standard reader takes as its own, and to read them back unchanged, the
// list keeps exactly that bookkeeping: capacity grows 0 -> 4 -> 8 -> 16 ..., and every change bumps
// the version, as the .NET list does.
class ManagedList {
  public:
    ManagedList() = default;

    // Like constructing the .NET list from a collection: capacity is exactly the number of values.
    explicit ManagedList(std::vector<float> values)
        : items_(std::move(values)), size_(items_.size()) {}

    // Rebuilds a list as a save file recorded it: `items` is the whole backing array. Gives none
    // when `size` is negative or exceeds the array.
    static std::optional<ManagedList> FromParts(std::vector<float> items, std::int32_t size,
                                                std::int32_t version) {
        if (size < 0 || static_cast<std::size_t>(size) > items.size()) return std::nullopt;
        ManagedList list;
        list.items_ = std::move(items);
        list.size_ = static_cast<std::size_t>(size);
        list.version_ = version;
        return list;
    }

    void Add(float value) {
        if (size_ == items_.size()) Grow(size_ + 1);
        items_[size_++] = value;
        BumpVersion();
    }

    // The indexer's set: the .NET list counts it as a change, so a price rise shows in the version.
    void Set(std::size_t index, float value) {
        CheckIndex(index);
        items_[index] = value;
        BumpVersion();
    }

    float operator[](std::size_t index) const {
        CheckIndex(index);
        return items_[index];
    }

    std::size_t Count() const { return size_; }
    std::size_t Capacity() const { return items_.size(); }
    std::int32_t Version() const { return version_; }
    // The whole backing array, Capacity() long; slots from Count() on are not part of the list.
    std::span<const float> Items() const { return items_; }

    bool operator==(const ManagedList&) const = default;

  private:
    void Grow(std::size_t minimum) {
        std::size_t capacity = items_.empty() ? 4 : items_.size() * 2;
        if (capacity < minimum) capacity = minimum;
        items_.resize(capacity, 0.0f);
    }

    void CheckIndex(std::size_t index) const {
        if (index >= size_) throw std::out_of_range("ManagedList index out of range");
    }

    // .NET counts changes in a 32-bit int that wraps; unsigned arithmetic wraps the same way.
    void BumpVersion() {
        version_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(version_) + 1u);
    }

    std::vector<float> items_;
    std::size_t size_ = 0;
    std::int32_t version_ = 0;
};

}  // namespace Tovik::Common
