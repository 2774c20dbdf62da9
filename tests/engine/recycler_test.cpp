// The block cache: blocks of every kept size come aligned and apart, across its chunks' ends, and
// blocks outlive the thread that cut them.
#include "engine/recycler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace recycler = engine::recycler;

struct Held {
    unsigned char* p;
    std::size_t size;
};

// Sizes cycling over every class, enough of them to use several chunks.
std::vector<Held> fill(std::size_t bytes) {
    std::vector<Held> held;
    std::size_t total = 0;
    for (std::size_t i = 0; total < bytes; ++i) {
        const std::size_t size = 1 + (i * 37) % recycler::kLargestKept;
        auto* p = static_cast<unsigned char*>(recycler::allocate(size));
        std::memset(p, static_cast<int>(i & 0xff), size);
        held.push_back({p, size});
        total += size;
    }
    return held;
}

TEST(Recycler, BlocksOfEveryKeptSizeAreAlignedAndApartAcrossChunks) {
    const std::vector<Held> held = fill(std::size_t{5} << 20);
    for (std::size_t i = 0; i < held.size(); ++i) {
        const Held& h = held[i];
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h.p) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
        // Every byte still holds what its own block was filled with: no two blocks overlap.
        ASSERT_TRUE(std::all_of(
            h.p, h.p + h.size, [&](unsigned char b) { return b == static_cast<unsigned char>(i); }))
            << "block " << i << " of " << h.size << " bytes was written by another";
    }
    for (const Held& h : held) recycler::deallocate(h.p, h.size);
}

TEST(Recycler, BlocksCutByAThreadThatEndedServeTheOthers) {
    std::vector<Held> theirs;
    std::thread other([&] { theirs = fill(std::size_t{1} << 16); });
    other.join();
    // The thread is gone with its cache; what it cut is still there, to be freed and used here.
    for (const Held& h : theirs) recycler::deallocate(h.p, h.size);
    const std::vector<Held> mine = fill(std::size_t{1} << 16);
    for (const Held& h : mine) recycler::deallocate(h.p, h.size);
}

}  // namespace
