#pragma once
// The least time a benchmark measures for, and the test pass's quick run of every benchmark.
#include <cstdlib>
#include <string_view>

namespace bench {

/// Seconds of CPU time a benchmark measures for at the least: `seconds`, or so little that a single
/// iteration does when MM_BENCH_SMOKE is set (and not "0"), as in the test pass, where a benchmark only
/// shows that it still runs. A benchmark's own MinTime wins over --benchmark_min_time, so only the
/// benchmark can shorten it; registrations run before main, hence a variable, not a flag.
inline double MinSeconds(double seconds) {
    const char* smoke = std::getenv("MM_BENCH_SMOKE");
    return smoke && *smoke && std::string_view(smoke) != "0" ? 1e-9 : seconds;
}

}  // namespace bench
