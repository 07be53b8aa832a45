/*
 * Checks the float math layer against answers worked out by hand: vectors, scalar helpers,
 * spring-like damping, quaternions and 4x4 matrices. Most tests walk a table of cases and compare
 * with a tolerance, through Near for vectors and SameRotation for quaternions, while angles are
 * compared by their gap on the circle. The damping tests carry position and velocity from one
 * simulated frame to the next and check limits at each step as well as the end point. Conventions
 * that other code depends on are pinned here too: left-handed axes, Z-X-Y Euler order,
 * column-major storage and the results for degenerate input such as zero vectors.
 */
#include "platform/core/Math.h"

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace mm {

// Readable failure messages for our types.
static void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay directly in
// namespace mm. Inside the unnamed namespace below, that lookup would not see them.
static void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

namespace {

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    // The tolerance is an absolute distance, not a relative one, so large coordinates need a wider
    // value. A NaN component makes the comparison false and so reports a failure.
    if ((actual - expected).magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << ::testing::PrintToString(actual) << ", expected "
                                         << ::testing::PrintToString(expected);
}

// Two quaternions are the same rotation when they move every axis to the same place (q and -q included).
::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float tolerance = 1e-4f) {
    for (Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        // For unit quaternions the gap between the two moved axes is about the angle error in
        // radians, so the default 1e-4 allows roughly 0.006 degrees. The message adds Euler angles
        // because raw components are hard to read as a rotation.
        if ((actual * axis - expected * axis).magnitude() > tolerance)
            return ::testing::AssertionFailure() << "got " << ::testing::PrintToString(actual) << " (euler "
                                                 << ::testing::PrintToString(actual.eulerAngles()) << "), expected "
                                                 << ::testing::PrintToString(expected) << " (euler "
                                                 << ::testing::PrintToString(expected.eulerAngles()) << ")";
    }
    return ::testing::AssertionSuccess();
}

// Brings an angle that has run past a full turn back into 0 up to 360, so 370 reads as 10 and -10
// as 350.
float Wrap360(float deg) {
    return Mathf::Repeat(deg, 360.0f);
}

// Difference of two angles on the circle, so 359.9999 and 0 count as equal.
float AngleGap(float a, float b) {
    // DeltaAngle is signed and takes the shorter way, so the result lies in 0 to 180: 350 and 10
    // are 20 apart in either order.
    return Mathf::Abs(Mathf::DeltaAngle(a, b));
}

// ---- Vectors -------------------------------------------------------------------------------------

TEST(Vector3Test, WorldAxesAndCrossAreLeftHanded) {
    // By components, (1, 0, 0) x (0, 1, 0) is (0, 0, 1). Swapping the arguments flips the sign, so
    // these two lines fix the argument order as well as the axes.
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    // The sign depends on the third argument: seen about up, forward to right is positive. That
    // agrees with yaw +90 turning forward to right in the quaternion tests.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3(1, 0, 0), Vector3(-3, 0, 0)), 180.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3(1, 0, 0), Vector3(1, 1, 0)), 45.0f);
    // A zero vector has no direction; the angle is defined as 0 instead of the NaN that dividing
    // by its length would give.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
}

TEST(Vector3Test, NormalizeKeepsTinyVectorsAtZero) {
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    // Too short to give a reliable direction, so the result is zero and not a unit vector. The
    // 1e-4 vector below must still normalize, which puts the cut-off somewhere between the two
    // lengths.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_TRUE(Near(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f), 1e-6f));
    EXPECT_TRUE(Near(Vector3::Normalize(Vector3(1e-4f, 0, 0)), Vector3::right(), 1e-6f));
}

TEST(Vector3Test, IndexOutsideXyzThrows) {
    Vector3 v(1, 2, 3);
    v[2] = 5;
    // 1 + 2 + 5: the sum shows that the write through v[2] reached the vector and left x and y
    // alone.
    EXPECT_EQ(v[0] + v[1] + v[2], 8.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    // The cast indexes through a const reference, so read-only access is checked as well as the
    // writable one. Between them the two lines cover just past the end and just below the start.
    EXPECT_THROW(static_cast<const Vector3&>(v)[-1], std::out_of_range);
}

TEST(Vector3Test, ProjectionsReflectionAndLimits) {
    struct Case {
        const char* what;
        Vector3 actual;
        Vector3 expected;
    };
    // The normals in the projection rows are deliberately not unit length: projecting {2, 3, 4}
    // onto {0, 10, 0} is 30 / 100 * 10 = 3 along y, and forgetting to divide by the squared length
    // would give 300. In the slerp row the direction turns half of 90 degrees while the length
    // goes half way from 2 to 4, hence 3.
    const Case cases[] = {
        {"project onto a long normal", Vector3::Project({2, 3, 4}, {0, 10, 0}), {0, 3, 0}},
        {"project onto zero", Vector3::Project({2, 3, 4}, Vector3::zero()), Vector3::zero()},
        {"project on plane", Vector3::ProjectOnPlane({2, 3, 4}, {0, 5, 0}), {2, 0, 4}},
        {"reflect off the floor", Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}},
        {"clamp long", Vector3::ClampMagnitude({0, 0, 10}, 2), {0, 0, 2}},
        {"clamp short", Vector3::ClampMagnitude({0, 1, 0}, 2), {0, 1, 0}},
        {"move part way", Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), {0, 0, 3}},
        {"move never passes", Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 30), {0, 0, 10}},
        {"lerp clamps t", Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 1.5f), {2, 4, 6}},
        {"lerp unclamped", Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 1.5f), {3, 6, 9}},
        {"slerp turns and scales", Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f), Vector3(1, 0, 1).normalized() * 3},
        {"slerp clamps t", Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 7), {0, 0, 4}},
    };
    // The loop evaluates one expression for all rows, so the row's own text is what tells a
    // failure apart.
    for (const Case& c : cases) EXPECT_TRUE(Near(c.actual, c.expected, 1e-5f)) << c.what;

    // Opposite directions: the half-way point is perpendicular to both, with the mean length.
    Vector3 mid = Vector3::Slerp({0, 0, 1}, {0, 0, -3}, 0.5f);
    // The mean of lengths 1 and 3 is 2. Only length and z are checked, because any direction in
    // the xy plane is a valid half-way point.
    EXPECT_NEAR(mid.magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(mid.z, 0.0f, 1e-5f);
}

// ---- Scalars -------------------------------------------------------------------------------------

TEST(MathfTest, AnglesWrapTheShortWay) {
    struct Case {
        float current, target, delta;
    };
    // Results lie above -180 and up to 180, and an exact half turn comes out as +180. Whole turns
    // drop out first: -720 to 10 is 730, which leaves 10, and 0 to -181 becomes -181 + 360 = 179.
    const Case deltas[] = {{350, 10, 20},  {10, 350, -20}, {0, 180, 180}, {0, 540, 180},
                           {-720, 10, 10}, {0, -181, 179}, {90, 90, 0},   {359, 1, 2}};
    for (const Case& c : deltas)
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " -> " << c.target;

    // The blend is 350 + 20 * 0.5 = 360, not 0, so the result has to be compared on the circle.
    EXPECT_NEAR(AngleGap(Mathf::LerpAngle(350, 10, 0.5f), 0), 0, 1e-4f);
    EXPECT_NEAR(AngleGap(Mathf::LerpAngle(10, 350, 0.5f), 0), 0, 1e-4f);
    // From 0 to 270 the short way is -90, so half way is -45, the same heading as 315.
    EXPECT_NEAR(AngleGap(Mathf::LerpAngle(0, 270, 0.5f), 315), 0, 1e-4f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2.0f), 370.0f);  // t clamped, result not wrapped
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
    // The step of 30 is larger than the gap of 20, so the target comes back as it was given, 10.
    // LerpAngle above ends on 370 for the same pair.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
}

TEST(MathfTest, RepeatAndPingPongHandleNegatives) {
    struct Case {
        float t, length, repeat;
    };
    // Repeat rounds the quotient down, not towards zero: -1 over 360 has floor -1, giving -1 + 360
    // = 359. A plain fmod would keep the sign and return -1.
    const Case cases[] = {{-1, 360, 359}, {370, 360, 10}, {-360, 360, 0}, {5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << c.t << " mod " << c.length;
    // PingPong climbs to the length and comes back, a cycle of 4 here. At 3 it is one unit into
    // the way down, so 2 - 1 = 1; -1 is the same point of the cycle as 3.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-1, 2), 1.0f);
}

TEST(MathfTest, RoundingSignAndComparison) {
    // Ties go to the even neighbour, so 2.5 goes down while 3.5 goes up. Rounding halves away from
    // zero would give 3 and -3 for the first and third lines.
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(3.5f), 4.0f);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    // Floor goes towards minus infinity; a plain cast to int would truncate to 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    // Zero counts as positive, so Sign gives a usable direction factor even for no difference at
    // all.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // Equal ends leave no range to divide by, and the answer is 0. The next two lines show
    // clamping: 15 in 0 to 10 would be 1.5, and t = -1 would give -10.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 5), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(0, 10, 15), 1.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, -1), 0.0f);
    // At t = 0.5 the easing curve 3t² - 2t³ is 0.75 - 0.25 = 0.5, so the midpoint stays in the
    // middle.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
}

// ---- SmoothDamp ----------------------------------------------------------------------------------

struct DampCase {
    const char* what;
    // velocity is the speed the run starts with, in units per second. A maxSpeed of Infinity means
    // no cap.
    float start, target, velocity, smoothTime, deltaTime, maxSpeed;
};

TEST(SmoothDampTest, ConvergesWithoutPassingTheTargetAndKeepsToMaxSpeed) {
    // The rows cover both directions and the settings where a spring step is most likely to
    // misbehave: a frame much longer than the smoothing time, a start speed of 100 that would
    // cover ten times the distance in one frame, and a smooth time of zero.
    const DampCase cases[] = {
        {"plain 60 fps", 0, 10, 0, 0.3f, 1 / 60.0f, Mathf::Infinity},
        {"downwards", 5, -3, 0, 0.5f, 1 / 30.0f, Mathf::Infinity},
        {"speed capped", 0, 10, 0, 0.3f, 1 / 60.0f, 2.0f},
        {"fast run-up would overshoot", 0, 10, 100, 1.0f, 1.0f, Mathf::Infinity},
        {"long frames, short smoothing", 0, 10, 0, 0.05f, 0.5f, Mathf::Infinity},
        {"zero smooth time", 0, 10, 0, 0.0f, 1 / 60.0f, Mathf::Infinity},
    };
    for (const DampCase& c : cases) {
        SCOPED_TRACE(c.what);
        float x = c.start, velocity = c.velocity;
        // +1 when the target lies above the start and -1 when below, so the two inequalities in
        // the loop serve both directions. For 5 to -3, multiplying by -1 turns "not below the
        // target" into the same test as for a rise.
        float direction = Mathf::Sign(c.target - c.start);
        // 1200 steps are 20 seconds at 60 fps. Even the capped row has time to arrive, as 10 units
        // at 2 per second need about 5 seconds.
        for (int i = 0; i < 60 * 20; ++i) {
            float next = Mathf::SmoothDamp(x, c.target, velocity, c.smoothTime, c.deltaTime, c.maxSpeed);
            // Landing exactly on the target is allowed; there is no tolerance, so the smallest
            // overshoot fails. ASSERT stops at the first bad step instead of repeating the message
            // for the rest of the run.
            ASSERT_LE((next - c.target) * direction, 0.0f) << "passed the target at step " << i;
            ASSERT_GE((next - x) * direction, 0.0f) << "moved away at step " << i;
            // Speed is measured from the distance really covered, not from the velocity variable.
            // The small factor leaves room for float rounding.
            ASSERT_LE(Mathf::Abs(next - x) / c.deltaTime, c.maxSpeed * 1.0001f) << "too fast at step " << i;
            x = next;
        }
        EXPECT_NEAR(x, c.target, 1e-3f);
    }
}

TEST(SmoothDampTest, SpeedCapSlowsTheApproach) {
    // Each run has its own velocity, since SmoothDamp reads and updates it from call to call.
    // Sharing one would let the two springs disturb each other.
    float free = 0, capped = 0, freeVelocity = 0, cappedVelocity = 0;
    for (int i = 0; i < 60; ++i) {  // one second
        free = Mathf::SmoothDamp(free, 10, freeVelocity, 0.3f, 1 / 60.0f);
        capped = Mathf::SmoothDamp(capped, 10, cappedVelocity, 0.3f, 1 / 60.0f, 2.0f);
    }
    EXPECT_GT(free, 9.0f);
    // One second at 2 units per second can cover at most 2. The lower bound of 1 makes sure that
    // the cap limits the speed without stalling the motion.
    EXPECT_LE(capped, 2.0f);
    EXPECT_GT(capped, 1.0f);
}

TEST(SmoothDampTest, PausedFrameChangesNothing) {
    // The start velocity is not zero, so a step that damped it, or recomputed it from a division
    // by the zero frame time, would show.
    float velocity = 3;
    EXPECT_EQ(Mathf::SmoothDamp(4, 10, velocity, 0.3f, 0.0f), 4.0f);
    EXPECT_EQ(velocity, 3.0f);
    Vector3 v3(1, 0, 0);
    EXPECT_EQ(Vector3::SmoothDamp({1, 2, 3}, {9, 9, 9}, v3, 0.3f, 0.0f), Vector3(1, 2, 3));
}

TEST(SmoothDampTest, AngleTakesTheShortWayAcrossZero) {
    for (auto [from, to] : {std::pair{350.0f, 10.0f}, std::pair{10.0f, 350.0f}}) {
        SCOPED_TRACE(::testing::Message() << from << " -> " << to);
        // 350 and 10 are 20 apart whichever is the start, so 20 is the gap before the first step.
        // Turning the long way, say from 350 down to 349, would widen it to 21 and fail at once.
        float angle = from, velocity = 0, previousGap = 20;
        for (int i = 0; i < 300; ++i) {
            angle = Mathf::SmoothDampAngle(angle, to, velocity, 0.2f, 1 / 60.0f);
            float gap = AngleGap(angle, to);
            ASSERT_LE(gap, previousGap + 1e-4f) << "turned the long way at step " << i;
            previousGap = gap;
        }
        // The running angle may end outside one turn, so it is wrapped before the comparison. Both
        // targets lie well away from the 0/360 seam, where a plain difference would mislead.
        EXPECT_NEAR(Wrap360(angle), to, 1e-2f);
    }
}

TEST(SmoothDampTest, VectorKeepsToMaxSpeedAndArrives) {
    Vector3 position(0, 0, 0), velocity, target(30, -40, 0);  // 50 m away
    const float dt = 1 / 60.0f, maxSpeed = 5;
    // 30 seconds: the 50 units take at least 10 at the capped speed, and the rest is for settling.
    for (int i = 0; i < 60 * 30; ++i) {
        Vector3 next = Vector3::SmoothDamp(position, target, velocity, 0.5f, dt, maxSpeed);
        // The cap applies to the length of the whole step. Capping x and y separately at 5 would
        // allow a diagonal speed of about 7.
        ASSERT_LE((next - position).magnitude() / dt, maxSpeed * 1.0001f) << "step " << i;
        ASSERT_LE(Vector3::Distance(next, target), Vector3::Distance(position, target) + 1e-5f) << "step " << i;
        position = next;
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));

    // A long frame with a fast run-up would carry the spring past the target; it stops on it instead.
    Vector3 runUp(100, 0, 0);
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::zero(), {10, 0, 0}, runUp, 1.0f, 1.0f), Vector3(10, 0, 0));
    // The velocity must be cleared on arrival; what was left of the run-up would push the next
    // frame off the target again.
    EXPECT_EQ(runUp, Vector3::zero());
}

// ---- Quaternions ---------------------------------------------------------------------------------

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // Worked by hand: pitch +90 turns forward to down, yaw +90 turns forward to right, roll +90 turns
    // right to up. The two-axis rows give different answers under any other order.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},       {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{90, 90, 0}, Vector3::up(), Vector3::right()},      {{0, 90, 90}, Vector3::right(), Vector3::up()},
        {{90, 0, 90}, Vector3::right(), Vector3::forward()}, {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
    };
    // Take {90, 90, 0} on up: the pitch turns up to forward, then the yaw turns forward to right.
    // With yaw first, up would stay in place and the pitch would leave it at forward.
    for (const Case& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        EXPECT_TRUE(Near(q * c.input, c.expected, 1e-6f)) << "Euler" << ::testing::PrintToString(c.euler);
        // In a quaternion product the rightmost factor acts first, so roll is written last. This
        // repeats the order check with rotations built separately from single axes.
        EXPECT_TRUE(SameRotation(q, Quaternion::AngleAxis(c.euler.y, Vector3::up()) *
                                        Quaternion::AngleAxis(c.euler.x, Vector3::right()) *
                                        Quaternion::AngleAxis(c.euler.z, Vector3::forward())));
    }
}

TEST(QuaternionTest, EulerAnglesRebuildTheRotation) {
    struct Case {
        Vector3 input;
        bool checkAngles;  // the decomposition is unique away from ±90° pitch
        Vector3 expected;
    };
    // Out-of-range input comes back wrapped, so -30 reads as 330. The {180, 0, 0} row leaves its
    // angles unchecked because {0, 180, 180} is the same rotation, and a pitch kept within 90
    // degrees of level can only report the latter.
    const Case cases[] = {
        {{0, 0, 0}, true, {0, 0, 0}},
        {{10, 20, 30}, true, {10, 20, 30}},
        {{-30, 200, 45}, true, {330, 200, 45}},
        {{0, -90, 0}, true, {0, 270, 0}},
        {{359.99f, 359.99f, 359.99f}, true, {359.99f, 359.99f, 359.99f}},
        {{180, 0, 0}, false, {}},
        {{89.9f, 10, 20}, true, {89.9f, 10, 20}},
        {{-89.9f, 120, -60}, true, {270.1f, 120, 300}},
        {{89.999f, 45, 30}, false, {}},
        {{90, 30, 0}, true, {90, 30, 0}},
        {{90, 30, 20}, true, {90, 10, 0}},    // at +90 pitch yaw and roll cancel: only y - z counts
        {{-90, 30, 20}, true, {270, 50, 0}},  // at -90 they add
        {{270, 0, 30}, true, {270, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.input));
        Quaternion q = Quaternion::Euler(c.input);
        Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // 360 itself is not allowed. A tiny negative angle is the risky input, because adding
            // 360 to it in float can round to exactly 360.
            EXPECT_LT(e[i], 360.0f);
            if (c.checkAngles) {
                EXPECT_LT(AngleGap(e[i], c.expected[i]), 2e-3f) << "component " << i;
            }
        }
        // Runs for the rows without expected angles too: whichever triple is reported must rebuild
        // the same rotation, also at the poles.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-5f));
    }
}

TEST(QuaternionTest, LookRotationFacesTheDirection) {
    const Vector3 directions[] = {Vector3::forward(), Vector3::back(), Vector3::right(), Vector3::left(),
                                  Vector3::up(),      Vector3::down(), {1, 1, 1},        {0.3f, -0.9f, 0.1f},
                                  {1e-4f, 1, 0},      {0, -1, 1e-4f},  {-5, 0, -5}};
    // The two directions with a 1e-4 part are almost parallel to world up, where the cross product
    // that gives the right axis nearly vanishes. They check that the result is still a unit
    // quaternion facing the right way.
    for (Vector3 dir : directions) {
        SCOPED_TRACE(::testing::PrintToString(dir));
        Quaternion q = Quaternion::LookRotation(dir);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vector3::forward(), dir.normalized(), 1e-5f));
        // Away from straight up/down the camera stays level: right is horizontal, up points up.
        if (Mathf::Abs(dir.normalized().y) < 0.99f) {
            EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f);
            EXPECT_GT((q * Vector3::up()).y, 0.0f);
        }
    }
    // Straight up or down pitches about the right axis, like a head tilting.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::up()), Quaternion::Euler(-90, 0, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::down()), Quaternion::Euler(90, 0, 0)));
    // A zero direction names no heading, so the answer is no rotation.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
    // A custom up rolls the frame.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::forward(), Vector3::right()) * Vector3::up(), Vector3::right()));
}

TEST(QuaternionTest, FromToAndRotateTowards) {
    struct Case {
        Vector3 from, to;
    };
    // Same, opposite and unequal-length vectors are all included. For opposite ones the axis is
    // not unique, so the loop checks where the vector lands and how far it turned, not the
    // quaternion itself.
    const Case cases[] = {{Vector3::forward(), Vector3::right()},
                          {{1, 2, 3}, {1, 2, 3}},
                          {Vector3::up(), Vector3::down()},
                          {Vector3::right(), {-2, 0, 0}},
                          {{0.2f, -1, 0.5f}, {-3, 0.1f, 2}}};
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized(), 1e-5f)) << ::testing::PrintToString(c.from);
        // The turn must be no larger than the angle between the vectors. An extra twist about the
        // target direction would pass the line above but fail here.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
    }
    Quaternion target = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(Quaternion::identity(), target, 30), Quaternion::Euler(0, 30, 0)));
    // A limit of 200 exceeds the 90 degrees left, so the turn ends on the target and does not run
    // past it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity(), target, 200), target));
}

TEST(QuaternionTest, AngleInverseAndEquality) {
    Quaternion q = Quaternion::Euler(20, 50, -70);
    Quaternion minusQ{-q.x, -q.y, -q.z, -q.w};
    EXPECT_FLOAT_EQ(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f);
    EXPECT_FLOAT_EQ(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, -10, 0)), 20.0f);
    // A yaw of 270 is a turn of 90 the other way, and Angle reports the shorter one.
    EXPECT_FLOAT_EQ(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 270, 0)), 90.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(180, 0, 0)), 180.0f, 1e-3f);
    // The cosine of half this angle is only about 1e-7 below 1, close to the float spacing there.
    // Taking the arc cosine of a float dot product would miss the tolerance, and treating near-1
    // as equal would return 0.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0.05f, 0)), 0.05f, 1e-4f);
    EXPECT_EQ(Quaternion::Angle(q, minusQ), 0.0f);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3), 1e-5f));
    EXPECT_TRUE(q == Quaternion::Euler(20, 50, -70));
    EXPECT_TRUE(q != minusQ);  // same rotation, but the dot test sees the sign
    EXPECT_TRUE(q != Quaternion::Euler(20, 51, -70));
    EXPECT_TRUE(SameRotation(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity()));
}

TEST(QuaternionTest, InterpolationEndpointsMidpointsAndShortestPath) {
    using Interp = Quaternion (*)(Quaternion, Quaternion, float);
    struct Method {
        const char* name;
        Interp fn;
    };
    // Both functions share one signature, so the loop can hold them to the same end points,
    // midpoint and short-way rule.
    const Method methods[] = {{"Slerp", &Quaternion::Slerp}, {"Lerp", &Quaternion::Lerp}};
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    const Quaternion minusB{-b.x, -b.y, -b.z, -b.w};
    for (const Method& m : methods) {
        SCOPED_TRACE(m.name);
        EXPECT_TRUE(SameRotation(m.fn(a, b, 0), a));
        EXPECT_TRUE(SameRotation(m.fn(a, b, 1), b));
        // Half way, a straight blend and an even turn agree by symmetry. At other values of t they
        // differ, which is why the quarter step after the loop is asked of Slerp alone.
        EXPECT_TRUE(SameRotation(m.fn(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
        EXPECT_TRUE(SameRotation(m.fn(a, minusB, 0.5f), Quaternion::Euler(0, 45, 0)));  // not the 315° way
        // Yaw 270 is the same heading as -90, so half of the short way is -45.
        EXPECT_TRUE(SameRotation(m.fn(a, Quaternion::Euler(0, 270, 0), 0.5f), Quaternion::Euler(0, -45, 0)));
        EXPECT_TRUE(SameRotation(m.fn(a, b, 3), b));  // t clamped
        EXPECT_TRUE(SameRotation(m.fn(a, b, -1), a));
    }
    // Slerp keeps an even angular speed; the unclamped one carries on past the end.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    // Twice the quarter turn from a to b is 180 degrees, with t left unclamped.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 180, 0)));
}

// ---- Matrices ------------------------------------------------------------------------------------

TEST(Matrix4x4Test, TrsMovesPointsAndInverseUndoesIt) {
    struct Case {
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
    };
    const Case cases[] = {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                          {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
                          {{-4, 0.5f, 10}, {30, -45, 60}, {2, 0.5f, 3}},
                          {{100, -50, 7}, {89, 10, 180}, {0.1f, 0.1f, 0.1f}}};
    // The components differ in size and sign, so a swapped axis or a lost sign changes the result.
    const Vector3 p(0.3f, -1.2f, 2.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.position));
        Quaternion rotation = Quaternion::Euler(c.euler);
        Matrix4x4 trs = Matrix4x4::TRS(c.position, rotation, c.scale);
        // Compared exactly, since neither rotation nor scale may touch the translation.
        EXPECT_EQ(trs.m[12], c.position.x);  // column-major: translation in the last column
        EXPECT_EQ(trs.m[13], c.position.y);
        EXPECT_EQ(trs.m[14], c.position.z);
        // The expected point is built without the matrix: scale first, then rotate, then
        // translate. MultiplyVector below must give the same without the translation, as
        // directions have no position.
        Vector3 expected = c.position + rotation * Vector3::Scale(c.scale, p);
        EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected));
        EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected));
        EXPECT_TRUE(Near(trs.MultiplyVector(p), rotation * Vector3::Scale(c.scale, p)));
        Matrix4x4 inverse = trs.Inverse();
        EXPECT_TRUE(Near(inverse.MultiplyPoint(trs.MultiplyPoint(p)), p));
        // The inverse is also checked element by element, since a single round-tripped point could
        // hide an error. The scales in the table are all non-zero, so an inverse exists.
        Matrix4x4 product = trs * inverse;
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], Matrix4x4::identity().m[i], 1e-4f) << "element " << i;
    }
}

TEST(Matrix4x4Test, ProductAppliesTheRightFactorFirst) {
    Matrix4x4 move = Matrix4x4::TRS({10, 0, 0}, Quaternion::identity(), Vector3::one());
    Matrix4x4 turn = Matrix4x4::TRS(Vector3::zero(), Quaternion::Euler(0, 90, 0), Vector3::one());
    // Turn first (forward -> right), then move.
    EXPECT_TRUE(Near((move * turn).MultiplyPoint(Vector3::forward()), {11, 0, 0}));
    // Here the move comes first: forward becomes (10, 0, 1). The yaw then turns the 10 along right
    // to back, and forward to right, giving (1, 0, -10).
    EXPECT_TRUE(Near((turn * move).MultiplyPoint(Vector3::forward()), {1, 0, -10}));
    // Get takes row, then column: the x translation sits at row 0, column 3, and the transpose
    // moves it to row 3, column 0.
    EXPECT_EQ(move.Transpose().Get(3, 0), 10.0f);
    Matrix4x4 homogeneous;
    // With the rest left as identity, this makes w equal to 2 for each point. MultiplyPoint must
    // divide by it, so {2, 4, 6} becomes {1, 2, 3}.
    homogeneous.Set(3, 3, 2);
    EXPECT_TRUE(Near(homogeneous.MultiplyPoint({2, 4, 6}), {1, 2, 3}));
    // A y scale of 0 flattens space, so the determinant is 0 and nothing can undo it. The expected
    // answer is a matrix of zeros, not infinities or NaN.
    Matrix4x4 singular = Matrix4x4::TRS({1, 2, 3}, Quaternion::identity(), {1, 0, 1});
    for (float element : singular.Inverse().m) EXPECT_EQ(element, 0.0f);
}

}  // namespace
}  // namespace mm
