#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace mm {

namespace {

// splitmix64 spreads any 64-bit seed (0 included) over the state, which must not be all zero.
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint32_t Rotl(uint32_t v, int k) {
    return (v << k) | (v >> (32 - k));
}

constexpr double kTwoPi = 6.283185307179586476925;

}  // namespace

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    uint64_t sm = seed;
    uint64_t a = SplitMix64(sm);
    uint64_t b = SplitMix64(sm);
    state_[0] = static_cast<uint32_t>(a);
    state_[1] = static_cast<uint32_t>(a >> 32);
    state_[2] = static_cast<uint32_t>(b);
    state_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::NextU32() {
    uint32_t result = Rotl(state_[1] * 5u, 7) * 9u;
    uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint32_t span = static_cast<uint32_t>(int64_t(maxExclusive) - int64_t(minInclusive));
    // Lemire's multiply-and-reject: unbiased, and the integer arithmetic is the same everywhere.
    uint64_t product = uint64_t(NextU32()) * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = uint64_t(NextU32()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(int64_t(minInclusive) + int64_t(product >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
    float v = minInclusive + (maxInclusive - minInclusive) * Value();
    // Rounding in the sum may land a hair outside; the bounds are promised.
    return std::clamp(v, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1 itself.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

Vector3 Random::InsideUnitSphere() {
    // Rejection from the cube keeps the density uniform (about half the draws are kept).
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    // Uniform height and uniform longitude give a uniform spread on the sphere (Archimedes).
    double z = Range(-1.0f, 1.0f);
    double phi = kTwoPi * Value();
    double r = std::sqrt(std::max(0.0, 1.0 - z * z));
    return {static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)), static_cast<float>(z)};
}

Quaternion Random::RotationUniform() {
    // Shoemake's method: three uniforms map to a uniform point on the unit 4-sphere.
    double u1 = Value(), u2 = Value(), u3 = Value();
    double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    Quaternion q(static_cast<float>(a * std::sin(kTwoPi * u2)), static_cast<float>(a * std::cos(kTwoPi * u2)),
                 static_cast<float>(b * std::sin(kTwoPi * u3)), static_cast<float>(b * std::cos(kTwoPi * u3)));
    return q.normalized();
}

Random& GlobalRandom() {
    static Random instance;
    return instance;
}

}  // namespace mm
