// The counting allocator of the benchmark program. It pairs malloc with free; g++ cannot see that
// across the replacement and warns at every inlined new/delete pair of this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "bench/Allocations.h"

#include <cstdlib>
#include <new>

namespace bench {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace bench

void* operator new(std::size_t size) {
    if (bench::counting.load(std::memory_order_relaxed)) bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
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
