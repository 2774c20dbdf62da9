// Small blocks kept when freed and handed out again, so that what a level makes and frees all the
// time (objects, components, tweens, routines, handle life tokens) stops reaching the heap once a
// few of each have come and gone. One cache per thread; it never changes what the game sees.
#pragma once

#include <cstddef>
#include <new>

namespace engine::recycler {

// Blocks of up to this many bytes are kept; larger ones go straight to the heap.
inline constexpr std::size_t kLargestKept = 1024;

void* allocate(std::size_t size);
// `size` must be the one the block was allocated with.
void deallocate(void* p, std::size_t size) noexcept;

// An allocator over the cache, for the standard library's allocate_shared and containers.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(recycler::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { recycler::deallocate(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine::recycler

// Class-scope operator new and delete over the cache, for a base class whose derived objects are
// made and freed all the time. Over-aligned types bypass the cache.
#define HOLDFAST_RECYCLED_ALLOCATION                                                 \
    static void* operator new(std::size_t size) {                                    \
        return engine::recycler::allocate(size);                                     \
    }                                                                                \
    static void operator delete(void* p, std::size_t size) noexcept {                \
        engine::recycler::deallocate(p, size);                                       \
    }                                                                                \
    static void* operator new(std::size_t size, std::align_val_t a) {                \
        return ::operator new(size, a);                                              \
    }                                                                                \
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { \
        ::operator delete(p, a);                                                     \
    }
