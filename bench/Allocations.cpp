// The counting allocator of the benchmark program. It pairs malloc with free; g++ cannot see that
// across the replacement and warns at every inlined new/delete pair of this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "bench/Allocations.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace bench {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace bench

namespace {

// Stacks still to print (MM_BENCH_ALLOC_TRACE); read once, before main.
long TraceBudget() {
    const char* v = std::getenv("MM_BENCH_ALLOC_TRACE");
    if (!v) return 0;
    const long n = std::atol(v);
    if (n > 0) {
        // The first backtrace loads the unwinder, which allocates: do that now, outside any count.
        void* frames[2];
        (void)backtrace(frames, 2);
    }
    return n > 0 ? n : 0;
}
std::atomic<long> traceBudget{TraceBudget()};
thread_local bool tracing = false;

// Prints the stack of one counted allocation without allocating.
void Trace(std::size_t size) {
    tracing = true;
    char head[96];
    const int len = std::snprintf(head, sizeof head, "--- counted allocation #%ld, %zu bytes\n",
                                  bench::allocations.load(std::memory_order_relaxed), size);
    if (len > 0) (void)!write(2, head, static_cast<size_t>(len));
    void* frames[48];
    const int n = backtrace(frames, 48);
    backtrace_symbols_fd(frames, n, 2);
    tracing = false;
}

}  // namespace

void* operator new(std::size_t size) {
    if (bench::counting.load(std::memory_order_relaxed) && !tracing) {
        bench::allocations.fetch_add(1, std::memory_order_relaxed);
        if (traceBudget.load(std::memory_order_relaxed) > 0 && traceBudget.fetch_sub(1) > 0) Trace(size);
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    if (bench::counting.load(std::memory_order_relaxed) && !tracing) {
        bench::allocations.fetch_add(1, std::memory_order_relaxed);
        if (traceBudget.load(std::memory_order_relaxed) > 0 && traceBudget.fetch_sub(1) > 0) Trace(size);
    }
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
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
