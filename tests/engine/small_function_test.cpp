// The callable holder of tweens: small and large closures alike run, move and end exactly once.
#include "engine/small_function.h"

#include <array>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using engine::SmallFunction;

// Every live copy holds `alive`; `Pad` sets its size either side of the buffer.
template <std::size_t Pad>
struct Counted {
    std::shared_ptr<int> alive;
    std::array<char, Pad> pad{};
    int operator()(int x) const { return x + static_cast<int>(pad.size()); }
};

template <std::size_t Pad>
void runsMovesAndEndsOnce() {
    auto alive = std::make_shared<int>(0);
    {
        SmallFunction<int(int)> f(Counted<Pad>{alive});
        EXPECT_EQ(f(1), 1 + static_cast<int>(Pad));
        SmallFunction<int(int)> g(std::move(f));
        EXPECT_FALSE(f);
        EXPECT_EQ(g(2), 2 + static_cast<int>(Pad));
        SmallFunction<int(int)> h;
        h = std::move(g);
        EXPECT_EQ(h(3), 3 + static_cast<int>(Pad));
        EXPECT_EQ(alive.use_count(), 2);  // one closure, however often it moved
    }
    EXPECT_EQ(alive.use_count(), 1);
}

TEST(SmallFunction, HeldInPlaceOrOnTheHeapItRunsMovesAndEndsOnce) {
    runsMovesAndEndsOnce<8>();    // fits the buffer
    runsMovesAndEndsOnce<200>();  // too big: held on the heap
}

TEST(SmallFunction, EmptySourcesGiveAnEmptyHolderThatThrowsWhenCalled) {
    const std::function<void()> none;
    void (*null)() = nullptr;
    std::array<SmallFunction<void()>, 4> empties{
        SmallFunction<void()>(), SmallFunction<void()>(nullptr), SmallFunction<void()>(none),
        SmallFunction<void()>(null)};
    for (const SmallFunction<void()>& f : empties) {
        EXPECT_FALSE(f);
        EXPECT_THROW(f(), std::bad_function_call);
    }
}

TEST(SmallFunction, AssigningOverAHeldClosureEndsIt) {
    auto alive = std::make_shared<int>(0);
    SmallFunction<int(int)> f(Counted<200>{alive});
    f = SmallFunction<int(int)>([](int x) { return x; });
    EXPECT_EQ(alive.use_count(), 1);
    EXPECT_EQ(f(5), 5);
}

}  // namespace
