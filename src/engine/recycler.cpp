// The per-thread cache of small blocks: one free list per 8-byte size class, fed from large
// chunks of its own.
#include "engine/recycler.h"

#include <array>
#include <cstdint>
#include <new>
#include <type_traits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine::recycler {

namespace {

constexpr std::size_t kGrain = 8;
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

// New blocks are cut one after another from chunks of this size, which is that of a large page.
// A crowded level's objects, components and tweens are walked every step; as heap blocks they lay
// spread over many small pages, and at ten thousand walkers the processor spent a sixth of the
// step finding pages. Cut from large pages they sit on a few, and as tightly as the heap would lay
// them (the heap adds 8 bytes of its own to each). Each is cut to a whole number of the
// alignment that operator new promises.
constexpr std::size_t kChunk = std::size_t{2} << 20;
constexpr std::size_t kAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

// A chunk on a boundary of its size, asked to be backed by large pages where the system offers
// them; nullptr if no memory is left.
char* newChunk() {
#if defined(__linux__)
    void* raw =
        mmap(nullptr, 2 * kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t base = (at + kChunk - 1) & ~(kChunk - 1);
    if (base > at) munmap(raw, base - at);
    munmap(reinterpret_cast<void*>(base + kChunk), at + kChunk - base);
    madvise(reinterpret_cast<void*>(base), kChunk, MADV_HUGEPAGE);  // a hint: fine if refused
    return reinterpret_cast<char*>(base);
#else
    return static_cast<char*>(::operator new (kChunk, std::align_val_t{kAlign}, std::nothrow));
#endif
}

// Chunks are never given back, so that a block may be freed at any time, on any thread: by the
// destructor of a static after this thread's cache would have gone, or by another thread into
// its own cache. The cache holds nothing that needs destroying, so it never goes before the
// thread does; what it keeps returns to the system with the process.
struct Cache {
    std::array<Block*, kClasses> free{};
    char* next = nullptr;  // the unused rest of the current chunk
    char* end = nullptr;

    void* cut(std::size_t size) {
        const std::size_t bytes = (size + kAlign - 1) & ~(kAlign - 1);
        if (static_cast<std::size_t>(end - next) < bytes) {
            char* chunk = newChunk();
            if (!chunk) throw std::bad_alloc();
            next = chunk;
            end = chunk + kChunk;
        }
        void* p = next;
        next += bytes;
        return p;
    }
};
static_assert(std::is_trivially_destructible_v<Cache>);

Cache& cache() {
    thread_local Cache c;
    return c;
}

std::size_t classOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGrain;
}

}  // namespace

void* allocate(std::size_t size) {
    if (!kKeep || size > kLargestKept) return ::operator new(size);
    const std::size_t c = classOf(size);
    Cache& cached = cache();
    Block*& head = cached.free[c];
    if (Block* b = head) {
        head = b->next;
        return b;
    }
    return cached.cut((c + 1) * kGrain);
}

void deallocate(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kKeep || size > kLargestKept) {
        ::operator delete(p);
        return;
    }
    Block*& head = cache().free[classOf(size)];
    Block* b = static_cast<Block*>(p);
    b->next = head;
    head = b;
}

}  // namespace engine::recycler
