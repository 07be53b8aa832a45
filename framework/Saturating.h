#pragma once
// Arithmetic for coin balances, coin counts and scores: they stop at the ends of int instead of wrapping,
// so a rich player who wins once more keeps the largest balance rather than a negative one.
#include <cstdint>
#include <limits>

/// a + b, held at the int range: INT_MAX + 500 stays INT_MAX, INT_MIN - 1 stays INT_MIN.
constexpr int SaturatingAdd(int a, int b) {
    const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

/// a * b, held at the int range (a reward per coin picked up times the coins).
constexpr int SaturatingMul(int a, int b) {
    const std::int64_t product = std::int64_t{a} * std::int64_t{b};
    if (product > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (product < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(product);
}
