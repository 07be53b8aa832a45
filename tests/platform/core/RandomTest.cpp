/*
 * Pins down the generator's contract: an exact output sequence, equal draws for equal seeds, the
 * bounds of integer and float ranges, and the shape and mean of the geometric draws. Each test
 * seeds its generator with a fixed number, so a failure repeats on the next run and the
 * statistical limits do not depend on luck. One test also reseeds the shared global generator, to
 * show that it draws like a local one.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace mm {
namespace {

constexpr int kDraws = 20000;

// Recorded runs replay only if these never change: the first outputs of xoshiro128** seeded through
// splitmix64, checked against an independent implementation of both.
TEST(RandomTest, SequenceIsTheSameOnEveryPlatform) {
    struct Case {
        uint64_t seed;
        uint32_t first[4];
    };
    // Seed 0 matters because xoshiro can't leave an all-zero state; splitmix64 turns even that
    // seed into a usable one.
    const Case cases[] = {{0, {3737715805u, 2584255861u, 2876756834u, 3286328325u}},
                          {42, {1776835114u, 4165204688u, 17111135u, 2317295270u}}};
    for (const Case& c : cases) {
        Random random(c.seed);
        for (uint32_t expected : c.first) EXPECT_EQ(random.NextU32(), expected) << "seed " << c.seed;
    }
}

TEST(RandomTest, SameSeedSameDrawsAndSeedRestarts) {
    // Mixes every kind of draw, so two results are equal only if both generators stay in step
    // through all fifty rounds.
    auto drawMix = [](Random& r) {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(float(r.Range(-100, 100)));
            out.push_back(r.Range(-1.0f, 1.0f));
            Vector3 p = r.InsideUnitSphere();  // variable number of raw draws inside
            out.push_back(p.x + p.y + p.z);
            out.push_back(r.RotationUniform().w);
        }
        return out;
    };
    Random a(1234), b(1234), other(1235);
    std::vector<float> first = drawMix(a);
    EXPECT_EQ(first, drawMix(b));
    EXPECT_NE(first, drawMix(other));
    // This generator has already advanced by fifty rounds, so equality here means reseeding leaves
    // nothing of the earlier state behind.
    a.Seed(1234);
    EXPECT_EQ(first, drawMix(a));

    GlobalRandom().Seed(1234);
    EXPECT_EQ(first, drawMix(GlobalRandom()));
}

TEST(RandomTest, IntRangeNeverReturnsMax) {
    struct Case {
        int min, max;
        bool expectEvery;  // small ranges: every value must show up
    };
    // The width of [INT_MIN, INT_MAX) does not fit an int, so this row catches signed overflow.
    // The last row may give only INT_MAX - 2 and INT_MAX - 1.
    const Case cases[] = {{0, 10, true},
                          {-5, 5, true},
                          {3, 4, true},
                          {-1000000, 1000000, false},
                          {INT_MIN, INT_MAX, false},
                          {INT_MAX - 2, INT_MAX, true}};
    Random random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        for (int i = 0; i < kDraws; ++i) {
            int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        if (c.expectEvery) {
            // Widened before subtracting, since the range may be wider than an int. For [-5, 5)
            // this expects 10 distinct values.
            EXPECT_EQ(seen.size(), size_t(int64_t(c.max) - c.min));
        }
    }
    // An empty or reversed range has no value to pick, so min comes back: Range(10, 3) gives 10.
    EXPECT_EQ(random.Range(7, 7), 7);
    EXPECT_EQ(random.Range(10, 3), 10);
}

TEST(RandomTest, FloatRangeStaysWithinInclusiveBounds) {
    struct Case {
        float min, max;
    };
    // Near 1e6 floats lie 1/16 apart, so rounding can land on the upper bound, hence inclusive
    // limits. Reversed and equal bounds are valid input here.
    const Case cases[] = {{0, 1}, {-1, 1}, {-0.1f, 0.3f}, {1e6f, 1e6f + 1}, {5, -5}, {2, 2}};
    Random random(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << "]");
        float low = std::min(c.min, c.max), high = std::max(c.min, c.max);
        float smallest = high, largest = low;
        for (int i = 0; i < kDraws; ++i) {
            float v = random.Range(c.min, c.max);
            ASSERT_GE(v, low);
            ASSERT_LE(v, high);
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // The draws spread over the whole interval, not a corner of it.
        EXPECT_LE(smallest, low + (high - low) * 0.01f);
        // One percent of slack: for [-1, 1] the largest draw must reach 0.98.
        EXPECT_GE(largest, high - (high - low) * 0.01f);
    }
    for (int i = 0; i < kDraws; ++i) {
        float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, GeometricDrawsStayInShapeAndCentred) {
    Random random(5);
    Vector3 sphereSum, surfaceSum, turnedSum;
    Vector2 circleSum;
    for (int i = 0; i < kDraws; ++i) {
        Vector3 inside = random.InsideUnitSphere();
        ASSERT_LE(inside.magnitude(), 1.0f);
        sphereSum += inside;
        Vector2 disc = random.InsideUnitCircle();
        ASSERT_LE(disc.magnitude(), 1.0f);
        circleSum += disc;
        Vector3 on = random.OnUnitSphere();
        // Points on the surface get a tolerance for rounding, while the inside draws above must
        // not exceed 1 at all.
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        surfaceSum += on;
        Quaternion q = random.RotationUniform();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // Turning one fixed vector by uniform rotations must spread it evenly over the sphere, so
        // its mean shows a bias that the length check on q can't.
        turnedSum += q * Vector3::forward();
    }
    // A uniform spread has its mean at the centre; a sign or axis mix-up shows up far above 0.02.
    EXPECT_LT((sphereSum / kDraws).magnitude(), 0.02f);
    // The mean of 20000 independent unit vectors typically has a length near 1 / sqrt(20000),
    // about 0.007, so 0.02 leaves room for noise.
    EXPECT_LT((circleSum / kDraws).magnitude(), 0.02f);
    EXPECT_LT((surfaceSum / kDraws).magnitude(), 0.02f);
    EXPECT_LT((turnedSum / kDraws).magnitude(), 0.02f);
}

}  // namespace
}  // namespace mm
