#pragma once
// Seeded random numbers that come out the same on every compiler and standard library, so a run with
// the same --seed replays exactly.
#include <cstdint>

#include "platform/core/Math.h"

namespace mm {

/// A small fast generator (xoshiro128**, seeded through splitmix64). Not for cryptography.
class Random {
public:
    /// A generator started from `seed`; equal seeds give equal sequences.
    explicit Random(uint64_t seed = 0);

    /// Restarts the sequence from `seed`.
    void Seed(uint64_t seed);
    /// Next raw 32 bits; every other draw is built on this.
    uint32_t NextU32();
    /// Whole number in [minInclusive, maxExclusive), without modulo bias; minInclusive when max <= min.
    int Range(int minInclusive, int maxExclusive);
    /// Number between the two bounds, both included (the bounds may come in either order).
    float Range(float minInclusive, float maxInclusive);
    /// Number in [0, 1], both ends included.
    float Value();
    /// Uniform point inside (or on) the unit sphere.
    Vector3 InsideUnitSphere();
    /// Uniform point inside (or on) the unit circle.
    Vector2 InsideUnitCircle();
    /// Uniform direction: a point on the unit sphere.
    Vector3 OnUnitSphere();
    /// Uniformly distributed rotation.
    Quaternion RotationUniform();

private:
    uint32_t state_[4] = {};  ///< xoshiro128** state; never all zero
};

/// The process-wide generator; the app reseeds it from --seed before anything draws.
Random& GlobalRandom();

}  // namespace mm
