#pragma once
// Heap allocation counting for the benchmark program: operator new is replaced once for the whole
// program (Allocations.cpp) and counts while `counting` is on, so a benchmark can report the
// allocations of the frames it measures.
#include <atomic>

namespace bench {

/// Count allocations now.
extern std::atomic<bool> counting;
/// Allocations counted so far (reset by the benchmark that reads it).
extern std::atomic<long> allocations;

}  // namespace bench
