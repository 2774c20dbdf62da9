// Counting heap allocations: every global operator new of this program, and the physics
// library's own allocator, which bypasses operator new.
#pragma once

#include <cstdint>

namespace alloc_counter {

std::uint64_t newCalls();
std::uint64_t bulletCalls();
// Routes the physics library's allocations through the counter; call before any use of it.
void countBullet();

}  // namespace alloc_counter
