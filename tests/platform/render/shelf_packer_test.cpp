// The shelf packer: rectangles never overlap and stay on their page, pages open as they fill.
#include "platform/render/shelf_packer.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Places rectangles through the packer and keeps each returned slot with the size asked for, since
// the checks need both. The first test compares all pairs for overlap and each slot with its own
// page's size; the second follows page numbering through an oversized rectangle and a clear.
struct Placed {
    platform::ShelfSlot slot;
    int w, h;
};

bool overlap(const Placed& a, const Placed& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: one at x =
    // 0 with width 10 may sit beside one at x = 10.
    return a.slot.page == b.slot.page && a.slot.x < b.slot.x + b.w && b.slot.x < a.slot.x + a.w &&
           a.slot.y < b.slot.y + b.h && b.slot.y < a.slot.y + a.h;
}

}  // namespace

TEST(ShelfPacker, ManyRectanglesOfMixedSizesNeverOverlapAndStayOnTheirPage) {
    platform::ShelfPacker packer(256);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> width(1, 120), height(4, 60);
    std::vector<Placed> placed;
    for (int i = 0; i < 400; ++i) {
        const int w = width(rng), h = height(rng);
        placed.push_back({packer.place(w, h), w, h});
    }
    // Without a second page the run would never test the move from a full page to a new one.
    EXPECT_GT(packer.pages(), 1);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        ASSERT_LT(p.slot.page, packer.pages());
        // The size is asked for per page because an oversized rectangle can open a larger one.
        const int size = packer.pageSize(p.slot.page);
        EXPECT_GE(p.slot.x, 0);
        EXPECT_GE(p.slot.y, 0);
        EXPECT_LE(p.slot.x + p.w, size) << i;
        EXPECT_LE(p.slot.y + p.h, size) << i;
        for (std::size_t j = 0; j < i; ++j) ASSERT_FALSE(overlap(p, placed[j])) << i << " " << j;
    }
}

TEST(ShelfPacker, ARectangleLargerThanAPageGetsAPageAsLargeAsIt) {
    platform::ShelfPacker packer(64);
    EXPECT_EQ(packer.place(10, 10).page, 0);
    const platform::ShelfSlot big = packer.place(100, 30);
    EXPECT_EQ(big.page, 1);
    EXPECT_EQ(packer.pageSize(1), 100);
    // The small page still has room for small ones.
    EXPECT_EQ(packer.place(10, 10).page, 0);
    packer.clear();
    EXPECT_EQ(packer.pages(), 0);
    const platform::ShelfSlot again = packer.place(10, 10);
    EXPECT_EQ(again.page, 0);
    EXPECT_EQ(again.x, 0);
    EXPECT_EQ(again.y, 0);
}
