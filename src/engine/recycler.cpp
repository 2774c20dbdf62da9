// The per-thread cache of small blocks: one free list per 8-byte size class.
#include "engine/recycler.h"

#include <array>

namespace engine::recycler {

namespace {

constexpr std::size_t kGrain = 8;  // the heap rounds to 16 with its own 8 bytes: no block grows
constexpr std::size_t kClasses = kLargestKept / kGrain;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeep = false;  // the sanitizer must see every free to catch a use after it
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeep = false;
#else
constexpr bool kKeep = true;
#endif
#else
constexpr bool kKeep = true;
#endif

struct Block {
    Block* next;
};

// Set once the thread's cache is gone (blocks freed after that, by the destructors of statics,
// go straight back to the heap).
thread_local bool tCacheGone = false;

struct Cache {
    std::array<Block*, kClasses> free{};
    ~Cache() {
        tCacheGone = true;
        for (std::size_t c = 0; c < kClasses; ++c)
            for (Block* b = free[c]; b;) {
                Block* next = b->next;
                ::operator delete(b);
                b = next;
            }
    }
};

Cache& cache() {
    thread_local Cache c;
    return c;
}

std::size_t classOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGrain;
}

}  // namespace

void* allocate(std::size_t size) {
    if (!kKeep || size > kLargestKept || tCacheGone) return ::operator new(size);
    const std::size_t c = classOf(size);
    Block*& head = cache().free[c];
    if (Block* b = head) {
        head = b->next;
        return b;
    }
    return ::operator new((c + 1) * kGrain);
}

void deallocate(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kKeep || size > kLargestKept || tCacheGone) {
        ::operator delete(p);
        return;
    }
    Block*& head = cache().free[classOf(size)];
    Block* b = static_cast<Block*>(p);
    b->next = head;
    head = b;
}

}  // namespace engine::recycler
