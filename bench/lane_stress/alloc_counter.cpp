// The replaced global operator new of the lane benchmark: a counter in front of malloc.
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace {

// Relaxed counters: the figures are read between frames on the one thread that runs them.
std::atomic<std::uint64_t> gNew{0};
std::atomic<std::uint64_t> gBullet{0};

// Counts the call before trying it, so a failed request is counted too. A size of 0 becomes 1
// because malloc(0) may return null, which would be mistaken here for running out of memory.
void* counted(std::size_t size) {
    gNew.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

// The size is rounded up to whole multiples of the alignment: 20 bytes at alignment 16 become (20
// + 15) / 16 * 16 = 32. A size of 0 takes one full alignment unit.
void* countedAligned(std::size_t size, std::align_val_t align) {
    gNew.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    if (size == 0) size = a;
    size = (size + a - 1) / a * a;  // aligned_alloc wants a multiple of the alignment
    if (void* p = std::aligned_alloc(a, size)) return p;
    throw std::bad_alloc();
}

// Unlike counted, it hands a failed malloc back as null and leaves gNew alone.
void* bulletAlloc(std::size_t size) {
    gBullet.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void bulletFree(void* p) {
    std::free(p);
}

}  // namespace

namespace alloc_counter {

std::uint64_t newCalls() {
    return gNew.load(std::memory_order_relaxed);
}

std::uint64_t bulletCalls() {
    return gBullet.load(std::memory_order_relaxed);
}

void countBullet() {
    // Bullet adds its own alignment padding on top of these two functions, so plain malloc and
    // free are enough.
    btAlignedAllocSetCustom(bulletAlloc, bulletFree);
}

}  // namespace alloc_counter

void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
// The shared helper reports failure by throwing; the exception must be turned into null here,
// since leaving a noexcept function would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return countedAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return countedAligned(size, align);
}
// Every form of delete ends in free, which accepts blocks from both malloc and aligned_alloc, so
// the size and alignment arguments are not needed.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
