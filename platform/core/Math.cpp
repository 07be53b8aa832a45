/*
 * Implements the longer vector, quaternion and matrix operations, with angles in degrees at the
 * interface. Much of the rotation work runs in double, partly through glm, and is narrowed to
 * float at the end. Degenerate input such as a zero-length direction or quaternion is given a
 * defined result, for example zero or identity. The rotation builders lean on one another:
 * LookRotation falls back to FromToRotation, which uses AngleAxis for opposite directions.
 * Matrices store their columns one after another and multiply vectors standing on their right.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace mm {

namespace {

// Below this length a direction is treated as zero rather than blown up by the division.
constexpr float kNormalizeThreshold = 1e-5f;

glm::dquat ToGlm(Quaternion q) {
    return glm::dquat(q.w, q.x, q.y, q.z);
}

Quaternion FromGlm(const glm::dquat& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

glm::mat4 ToGlm(const Matrix4x4& a) {
    glm::mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r[c][row] = a.m[c * 4 + row];
    return r;
}

Matrix4x4 FromGlm(const glm::mat4& a) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[c * 4 + row] = a[c][row];
    return r;
}

// Degrees wrapped into [0, 360); guards against a float rounding up to exactly 360 and against -0.
float WrapDegrees(double deg) {
    double wrapped = std::fmod(deg, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    // Narrowing can round up: -1e-9 wraps to 359.999999999, which as a float is 360 and so becomes
    // 0 below.
    float result = static_cast<float>(wrapped);
    if (result >= 360.0f || result == 0.0f) result = 0.0f;
    return result;
}

// Any unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(Vector3 v) {
    Vector3 axis = Vector3::Cross(Vector3::right(), v);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), v);
    return axis.normalized();
}

}  // namespace

// ---- Mathf ---------------------------------------------------------------------------------------

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    if (deltaTime <= 0.0f) return current;  // a paused frame moves nothing and keeps the velocity
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);  // ~exp(-x)
    float finalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // maxSpeed works by shortening the distance the spring sees: target is pulled to within
    // maxChange of current, while finalTarget keeps the real goal for the overshoot test.
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    // With current 0, target 10, velocity 0, smoothTime 1, deltaTime 0.5 and no clamping, omega is
    // 2, x is 1 and decay 0.368; temp is -10, velocity becomes 7.37 and output 10 - 20 * 0.368 =
    // 2.63.
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // A large step may carry the spring past the target; stop on it instead.
    if ((finalTarget - current > 0.0f) == (output > finalTarget)) {
        output = finalTarget;
        velocity = 0.0f;
    }
    return output;
}

// Runs the spring towards current plus the turn DeltaAngle returns. The result is not wrapped
// afterwards, so it may leave the range of a single turn.
float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                             float maxSpeed) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

// ---- Vector2 -------------------------------------------------------------------------------------

Vector2 Vector2::normalized() const {
    float mag = magnitude();
    return mag > kNormalizeThreshold ? *this / mag : zero();
}

// Stops on the target instead of passing it: from (0, 0) to (3, 4) with maxDelta 2 gives (1.2,
// 1.6). A negative maxDelta moves away from the target, which is why the distance test applies
// only from zero up.
Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 toTarget = target - current;
    float sqrDist = toTarget.sqrMagnitude();
    if (sqrDist == 0.0f || (maxDelta >= 0.0f && sqrDist <= maxDelta * maxDelta)) return target;
    return current + toTarget / std::sqrt(sqrDist) * maxDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

// ---- Vector3 -------------------------------------------------------------------------------------

float& Vector3::operator[](int i) {
    switch (i) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            throw std::out_of_range("Vector3 index " + std::to_string(i) + " is not 0, 1 or 2");
    }
}

float Vector3::operator[](int i) const {
    return const_cast<Vector3&>(*this)[i];
}

Vector3 Vector3::normalized() const {
    float mag = magnitude();
    return mag > kNormalizeThreshold ? *this / mag : zero();
}

// Turns the direction along the great circle and blends the length linearly: halfway from (2, 0,
// 0) to (0, 4, 0) is 45 degrees at length 3, about (2.12, 2.12, 0). A vector with almost no length
// has no usable direction, so a plain Lerp is used then.
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float magA = a.magnitude();
    float magB = b.magnitude();
    if (magA <= kNormalizeThreshold || magB <= kNormalizeThreshold) return Lerp(a, b, t);
    Vector3 dirA = a / magA;
    Vector3 dirB = b / magB;
    float dot = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    float angle = std::acos(dot);
    Vector3 axis = Cross(dirA, dirB);
    if (axis.sqrMagnitude() < 1e-12f) {
        if (dot > 0.0f) return Lerp(a, b, t);  // already the same direction
        axis = AnyPerpendicular(dirA);         // opposite: any great circle will do
    }
    // The axis need not have unit length, since AngleAxis divides the length out; the cutoff above
    // keeps it well over what AngleAxis treats as zero.
    Vector3 dir = Quaternion::AngleAxis(angle * t * Mathf::Rad2Deg, axis) * dirA;
    return dir * Mathf::LerpUnclamped(magA, magB, t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 toTarget = target - current;
    float sqrDist = toTarget.sqrMagnitude();
    if (sqrDist == 0.0f || (maxDelta >= 0.0f && sqrDist <= maxDelta * maxDelta)) return target;
    return current + toTarget / std::sqrt(sqrDist) * maxDelta;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < 1e-15f) return zero();
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

// A normal too short to project on leaves v unchanged, since Project then returns zero.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    double denominator = std::sqrt(double(from.sqrMagnitude()) * double(to.sqrMagnitude()));
    if (denominator < 1e-15) return 0.0f;
    double cosine = std::clamp(double(Dot(from, to)) / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * (180.0 / 3.14159265358979323846));
}

// The sign tells whether the cross product points along axis or against it: from (1, 0, 0) to (0,
// 1, 0) is 90 about (0, 0, 1) and -90 about (0, 0, -1).
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

// Same spring as Mathf::SmoothDamp, run on whole vectors: the clamp shortens the offset but keeps
// its direction, so speed is limited along the line and not per component.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                            float maxSpeed) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 finalTarget = target;
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 output = target + (change + temp) * decay;
    if (Dot(finalTarget - current, output - finalTarget) > 0.0f) {
        output = finalTarget;
        velocity = zero();
    }
    return output;
}

// ---- Quaternion ----------------------------------------------------------------------------------

Quaternion Quaternion::Euler(float x, float y, float z) {
    // q = qY * qX * qZ, multiplied out from the half angles in double so round trips stay tight.
    constexpr double halfRad = 3.14159265358979323846 / 360.0;
    double cx = std::cos(x * halfRad), sx = std::sin(x * halfRad);
    double cy = std::cos(y * halfRad), sy = std::sin(y * halfRad);
    double cz = std::cos(z * halfRad), sz = std::sin(z * halfRad);
    // glm takes w first. In the product below the rightmost factor acts first, so a vector turns
    // about z, then x, then y.
    glm::dquat qx(cx, sx, 0, 0), qy(cy, 0, sy, 0), qz(cz, 0, 0, sz);
    return FromGlm(qy * qx * qz);
}

Vector3 Quaternion::eulerAngles() const {
    // R = Ry * Rx * Rz gives R12 = -sin(x), R02 = sin(y)cos(x), R22 = cos(y)cos(x). Pitch comes first,
    // then yaw, and roll is read from what is left once both are undone, so float noise in yaw near
    // ±90° pitch is absorbed by roll instead of spoiling the rotation.
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n == 0.0) return Vector3::zero();
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double r02 = 2.0 * (qx * qz + qw * qy);
    double r10 = 2.0 * (qx * qy + qw * qz);
    double r12 = 2.0 * (qy * qz - qw * qx);
    double r20 = 2.0 * (qx * qz - qw * qy);
    double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    // Never negative, so pitch stays within -90 to 90 degrees before wrapping; -30 comes back as
    // 330.
    double cosX = std::sqrt(r02 * r02 + r22 * r22);
    double ex = std::atan2(-r12, cosX);  // better conditioned than asin near ±90°
    double ey, ez;
    if (cosX > 1e-5) {
        ey = std::atan2(r02, r22);
        double sx = std::sin(ex), cx = std::cos(ex), sy = std::sin(ey), cy = std::cos(ey);
        // Rz = Rx(x)^T * Ry(y)^T * R; its first column is (cos z, sin z, 0).
        double m00 = cy * r00 - sy * r20;
        double m10 = cx * r10 + sx * (sy * r00 + cy * r20);
        ez = std::atan2(m10, m00);
    } else {
        // Pitch ±90°: yaw and roll turn about the same axis; put it all into yaw.
        ey = std::atan2(-r20, r00);
        ez = 0.0;
    }
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(ex * toDeg), WrapDegrees(ey * toDeg), WrapDegrees(ez * toDeg)};
}

// The axis may have any length, as s divides it out: 90 degrees about (0, 0, 2) gives s = 0.707 /
// 2, so z = 0.707 and w = 0.707. An axis with almost no length yields identity.
Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (len < 1e-9) return identity();
    double half = angleDeg * (3.14159265358979323846 / 360.0);
    double s = std::sin(half) / len;
    return {float(axis.x * s), float(axis.y * s), float(axis.z * s), float(std::cos(half))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 right = Vector3::Cross(up, f);
    // Here up is parallel to forward, or zero, and cannot fix the roll, so a rotation that merely
    // reaches f is taken.
    if (right.sqrMagnitude() < 1e-10f) return FromToRotation(Vector3::forward(), f);
    right = right.normalized();
    Vector3 u = Vector3::Cross(f, right);
    // Columns right, up, forward form the rotation matrix; glm turns it into a quaternion.
    glm::dmat3 basis(right.x, right.y, right.z, u.x, u.y, u.z, f.x, f.y, f.z);
    return FromGlm(glm::normalize(glm::quat_cast(basis)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    float dot = Vector3::Dot(a, b);
    // For opposite directions both the cross product and 1 + dot approach zero, leaving the
    // half-way form nothing to normalise; a half turn about a perpendicular axis does the job.
    if (dot < -0.999999f) return AngleAxis(180.0f, AnyPerpendicular(a));
    // Half-way quaternion: (a×b, 1 + a·b) normalised is the rotation by the angle between them.
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + dot).normalized();
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float sqrNorm = Dot(q, q);
    if (sqrNorm == 0.0f) return identity();
    return {-q.x / sqrNorm, -q.y / sqrNorm, -q.z / sqrNorm, q.w / sqrNorm};
}

Quaternion Quaternion::normalized() const {
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n < 1e-30) return identity();
    return {float(x / n), float(y / n), float(z / n), float(w / n)};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    // glm::slerp takes the shorter arc, flipping a sign where needed; t outside 0..1 carries on
    // past the ends.
    return FromGlm(glm::normalize(glm::slerp(ToGlm(a.normalized()), ToGlm(b.normalized()), double(t))));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;  // q and -q are the same rotation; take the near one
    Quaternion r(a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                 a.w + (sign * b.w - a.w) * t);
    return r.normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees between the two and maxDegrees 30, t is 1/3. A negative maxDegrees makes t
    // negative and turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // From the relative rotation's parts with atan2: exact 0 for equal inputs and accurate for tiny
    // angles, where acos of the dot product loses everything to rounding.
    glm::dquat r = glm::conjugate(ToGlm(a)) * ToGlm(b);
    double sinHalf = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // fabs treats q and -q as one rotation, which keeps the result in 0..180. A common scale
    // cancels in atan2, so the inputs need not have unit length.
    return static_cast<float>(2.0 * std::atan2(sinHalf, std::fabs(r.w)) * (180.0 / 3.14159265358979323846));
}

// ---- Matrix4x4 -----------------------------------------------------------------------------------

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Normalised so that a non-unit rotation adds no scale of its own. The finished matrix scales
    // a point first, then rotates it, then moves it.
    Quaternion q = rotation.normalized();
    Vector3 axisX = q * Vector3::right() * scale.x;
    Vector3 axisY = q * Vector3::up() * scale.y;
    Vector3 axisZ = q * Vector3::forward() * scale.z;
    Matrix4x4 r;
    const Vector3 columns[4] = {axisX, axisY, axisZ, position};
    for (int c = 0; c < 4; ++c) {
        r.m[c * 4 + 0] = columns[c].x;
        r.m[c * 4 + 1] = columns[c].y;
        r.m[c * 4 + 2] = columns[c].z;
        r.m[c * 4 + 3] = c == 3 ? 1.0f : 0.0f;
    }
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    glm::mat4 a = ToGlm(*this);
    // A singular matrix, such as a TRS with zero scale on one axis, yields all zeros.
    if (glm::determinant(a) == 0.0f) {
        Matrix4x4 zero;
        std::fill(std::begin(zero.m), std::end(zero.m), 0.0f);
        return zero;
    }
    return FromGlm(glm::inverse(a));
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[c * 4 + row] = m[row * 4 + c];
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += Get(row, k) * o.Get(k, c);
            r.Set(row, c, sum);
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    float in[4] = {v.x, v.y, v.z, v.w};
    float out[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) out[row] += Get(row, k) * in[k];
    return {out[0], out[1], out[2], out[3]};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    // w stays 1 for a matrix built by TRS, so the division changes nothing there; at w = 0 the
    // point is left undivided.
    float invW = r.w != 0.0f ? 1.0f / r.w : 1.0f;
    return r.xyz() * invW;
}

// Leaves out the division by w, so it matches MultiplyPoint when the bottom row is (0, 0, 0, 1).
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return (*this * Vector4(p, 1.0f)).xyz();
}

// w = 0 cancels the translation column; rotation and scale still apply.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return (*this * Vector4(v, 0.0f)).xyz();
}

}  // namespace mm
