#pragma once
// Heap allocation counting for the benchmark program: operator new is replaced once for the whole
// program (Allocations.cpp) and counts while `counting` is on, so a benchmark can report the
// allocations of the frames it measures.
//
// To find where counted allocations come from, run the program with MM_BENCH_ALLOC_TRACE=N: the first
// N counted allocations each print their call stack to stderr (binary and offset per frame; turn the
// offsets into names with addr2line -f -C -e mechmorph_bench). Tracing does not change the counts.
#include <atomic>

namespace bench {

/// Count allocations now.
extern std::atomic<bool> counting;
/// Allocations counted so far (reset by the benchmark that reads it).
extern std::atomic<long> allocations;

}  // namespace bench
