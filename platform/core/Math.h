#pragma once
// The engine's math types. World: Y up, +Z forward, +X right (left-handed); angles in degrees;
// Euler angles apply Z, then X, then Y. glm does the heavy lifting inside Math.cpp only.
#include <cmath>
#include <cstdint>
#include <limits>

namespace mm {

/// Scalar helpers with the game's conventions (degrees, clamped interpolation, halves round to even).
namespace Mathf {

/// Ratio of a circle's circumference to its diameter.
inline constexpr float PI = 3.14159265358979f;
/// Multiply degrees by this to get radians.
inline constexpr float Deg2Rad = PI / 180.0f;
/// Multiply radians by this to get degrees.
inline constexpr float Rad2Deg = 180.0f / PI;
/// Positive infinity (the "no limit" default of maxSpeed arguments).
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
/// Smallest positive float (a denormal), so `x > Epsilon` means "not exactly zero".
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

/// Absolute value.
inline float Abs(float v) {
    return std::fabs(v);
}
/// Absolute value.
inline int Abs(int v) {
    return v < 0 ? -v : v;
}
/// Smaller of two values.
inline constexpr float Min(float a, float b) {
    return a < b ? a : b;
}
/// Smaller of two values.
inline constexpr int Min(int a, int b) {
    return a < b ? a : b;
}
/// Larger of two values.
inline constexpr float Max(float a, float b) {
    return a > b ? a : b;
}
/// Larger of two values.
inline constexpr int Max(int a, int b) {
    return a > b ? a : b;
}
/// Value limited to [min, max].
inline constexpr float Clamp(float v, float min, float max) {
    return v < min ? min : (v > max ? max : v);
}
/// Value limited to [min, max].
inline constexpr int Clamp(int v, int min, int max) {
    return v < min ? min : (v > max ? max : v);
}
/// Value limited to [0, 1].
inline constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
/// 1 for zero and positive values, -1 for negative ones.
inline constexpr float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

/// Square root.
inline float Sqrt(float v) {
    return std::sqrt(v);
}
/// `v` raised to `p`.
inline float Pow(float v, float p) {
    return std::pow(v, p);
}
/// e raised to `v`.
inline float Exp(float v) {
    return std::exp(v);
}
/// Natural logarithm.
inline float Log(float v) {
    return std::log(v);
}
/// Base-10 logarithm.
inline float Log10(float v) {
    return std::log10(v);
}
/// Sine of an angle in radians.
inline float Sin(float rad) {
    return std::sin(rad);
}
/// Cosine of an angle in radians.
inline float Cos(float rad) {
    return std::cos(rad);
}
/// Tangent of an angle in radians.
inline float Tan(float rad) {
    return std::tan(rad);
}
/// Arc sine, in radians.
inline float Asin(float v) {
    return std::asin(v);
}
/// Arc cosine, in radians.
inline float Acos(float v) {
    return std::acos(v);
}
/// Arc tangent, in radians.
inline float Atan(float v) {
    return std::atan(v);
}
/// Angle of the point (x, y) from the +x axis, in radians.
inline float Atan2(float y, float x) {
    return std::atan2(y, x);
}

/// Largest whole number not above `v`.
inline float Floor(float v) {
    return std::floor(v);
}
/// Smallest whole number not below `v`.
inline float Ceil(float v) {
    return std::ceil(v);
}
/// Nearest whole number; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline float Round(float v) {
    return std::nearbyint(v);
}
/// Floor as an int.
inline int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
/// Ceil as an int.
inline int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}
/// Round as an int; halves go to the even neighbour.
inline int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}

/// True when a and b differ by no more than float noise relative to their size.
inline bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

/// a..b at t, t clamped to [0, 1].
inline constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
/// a..b at t, t not clamped.
inline constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
/// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
inline constexpr float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
/// t wrapped into [0, length); works for negative t (Repeat(-1, 360) == 359).
inline float Repeat(float t, float length) {
    return Clamp(t - Floor(t / length) * length, 0.0f, length);
}
/// t bounced back and forth between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}
/// Shortest signed difference from `current` to `target` in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
/// Degrees a..b at t along the shorter way round (t clamped); the result is not wrapped.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
/// Steps `current` towards `target` by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
/// MoveTowards for degrees, along the shorter way round.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}
/// from..to with an ease-in/ease-out curve (3t²-2t³), t clamped.
inline constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

/// One step of a critically damped spring towards `target`: reaches it in about smoothTime seconds,
/// never overshoots and never moves faster than maxSpeed. `velocity` carries the state between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
/// SmoothDamp for degrees, along the shorter way round; the result is not wrapped.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = Infinity);

}  // namespace Mathf

/// A 2D point or direction (UI positions, stick input).
struct Vector2 {
    float x = 0;  ///< horizontal component
    float y = 0;  ///< vertical component

    /// The zero vector.
    constexpr Vector2() = default;
    /// A vector from components.
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    /// Sum.
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    /// Difference.
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    /// Negation.
    constexpr Vector2 operator-() const { return {-x, -y}; }
    /// Scaled by s.
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    /// Divided by s.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    /// Adds o.
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    /// Subtracts o.
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    /// Scales by s.
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    /// Divides by s.
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    /// Exact component-wise equality.
    constexpr bool operator==(const Vector2&) const = default;

    /// Length.
    float magnitude() const { return std::sqrt(x * x + y * y); }
    /// Squared length (cheap for comparisons).
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// Unit vector in the same direction; zero when shorter than 1e-5.
    Vector2 normalized() const;

    /// (0, 0).
    static constexpr Vector2 zero() { return {0, 0}; }
    /// (1, 1).
    static constexpr Vector2 one() { return {1, 1}; }
    /// (0, 1).
    static constexpr Vector2 up() { return {0, 1}; }
    /// (0, -1).
    static constexpr Vector2 down() { return {0, -1}; }
    /// (1, 0).
    static constexpr Vector2 right() { return {1, 0}; }
    /// (-1, 0).
    static constexpr Vector2 left() { return {-1, 0}; }

    /// Dot product.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    /// Distance between two points.
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    /// a..b at t, t clamped to [0, 1].
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    /// a..b at t, t not clamped.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    /// Steps towards target by at most maxDelta, never past it.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
    /// Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    /// Same direction, length at most maxLength.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
};

/// Scaled by s.
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

/// A 3D point, direction or set of Euler angles, in metres or degrees.
struct Vector3 {
    float x = 0;  ///< right component
    float y = 0;  ///< up component
    float z = 0;  ///< forward component

    /// The zero vector.
    constexpr Vector3() = default;
    /// A vector from components.
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    /// A vector in the XY plane (z = 0).
    constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}

    /// Sum.
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    /// Difference.
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    /// Negation.
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    /// Identity (for symmetry with unary minus).
    constexpr Vector3 operator+() const { return *this; }
    /// Scaled by s.
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    /// Divided by s.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    /// Adds o.
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    /// Subtracts o.
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    /// Scales by s.
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    /// Divides by s.
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    /// Exact component-wise equality (compare with a tolerance where rounding matters).
    constexpr bool operator==(const Vector3&) const = default;
    /// Component by index 0..2; other indices throw std::out_of_range.
    float& operator[](int i);
    /// Component by index 0..2; other indices throw std::out_of_range.
    float operator[](int i) const;

    /// Length.
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    /// Squared length (cheap for comparisons).
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; zero when shorter than 1e-5.
    Vector3 normalized() const;

    /// (0, 0, 0).
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    /// (1, 1, 1).
    static constexpr Vector3 one() { return {1, 1, 1}; }
    /// (0, 1, 0).
    static constexpr Vector3 up() { return {0, 1, 0}; }
    /// (0, -1, 0).
    static constexpr Vector3 down() { return {0, -1, 0}; }
    /// (0, 0, 1).
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    /// (0, 0, -1).
    static constexpr Vector3 back() { return {0, 0, -1}; }
    /// (1, 0, 0).
    static constexpr Vector3 right() { return {1, 0, 0}; }
    /// (-1, 0, 0).
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    /// Dot product.
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Cross product, ordinary formula; in our left-handed world Cross(right, up) == forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Distance between two points.
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    /// Unit vector of v; zero when shorter than 1e-5.
    static Vector3 Normalize(Vector3 v) { return v.normalized(); }
    /// a..b at t, t clamped to [0, 1].
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    /// a..b at t, t not clamped.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    /// Interpolates direction by angle and length linearly, t clamped; falls back to Lerp for zero vectors.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    /// Steps towards target by at most maxDelta metres, never past it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    /// Component-wise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// Part of v along onNormal (any length); zero for a zero normal.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    /// Part of v across the plane with this normal (any length).
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    /// inDirection mirrored off the plane with this unit normal.
    static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
        return inDirection - inNormal * (2.0f * Dot(inNormal, inDirection));
    }
    /// Unsigned angle between two directions in degrees, 0..180; 0 when either is zero.
    static float Angle(Vector3 from, Vector3 to);
    /// Angle from `from` to `to` in degrees, -180..180, positive when turning clockwise about axis
    /// seen from the axis tip (SignedAngle(forward, right, up) == 90).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    /// Same direction, length at most maxLength.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    /// Component-wise minimum.
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    /// Component-wise maximum.
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    /// Critically damped spring step towards target (see Mathf::SmoothDamp); maxSpeed limits the length
    /// of the velocity, not each component.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                              float maxSpeed = Mathf::Infinity);
};

/// Scaled by s.
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

/// A 4-component vector (homogeneous points, shader parameters).
struct Vector4 {
    float x = 0;  ///< first component
    float y = 0;  ///< second component
    float z = 0;  ///< third component
    float w = 0;  ///< fourth component

    /// The zero vector.
    constexpr Vector4() = default;
    /// A vector from components.
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    /// A point or direction with an explicit w.
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    /// Sum.
    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    /// Difference.
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    /// Scaled by s.
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    /// Exact component-wise equality.
    constexpr bool operator==(const Vector4&) const = default;
    /// The first three components.
    constexpr Vector3 xyz() const { return {x, y, z}; }
};

/// A linear RGBA colour, components 0..1 (may exceed 1 for HDR tints).
struct Color {
    float r = 0;  ///< red
    float g = 0;  ///< green
    float b = 0;  ///< blue
    float a = 1;  ///< opacity, 1 = opaque

    /// Opaque black.
    constexpr Color() = default;
    /// An opaque colour.
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}
    /// A colour with opacity.
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    /// Exact component-wise equality.
    constexpr bool operator==(const Color&) const = default;
    /// Component-wise product (tinting).
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    /// Every component scaled by s.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    /// Component-wise sum.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }

    /// (1, 1, 1, 1).
    static constexpr Color white() { return {1, 1, 1, 1}; }
    /// (0, 0, 0, 1).
    static constexpr Color black() { return {0, 0, 0, 1}; }
    /// (1, 0, 0, 1).
    static constexpr Color red() { return {1, 0, 0, 1}; }
    /// (0, 1, 0, 1).
    static constexpr Color green() { return {0, 1, 0, 1}; }
    /// (0, 0, 1, 1).
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    /// The warm yellow the game's art expects (1, 0.922, 0.016, 1), not pure (1, 1, 0).
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    /// (0, 1, 1, 1).
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    /// (1, 0, 1, 1).
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    /// (0.5, 0.5, 0.5, 1).
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    /// (0, 0, 0, 0): fully transparent.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    /// a..b at t per component, t clamped to [0, 1].
    static constexpr Color Lerp(Color a, Color b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

/// A rotation as a unit quaternion. q * v rotates v; (a * b) * v == a * (b * v).
struct Quaternion {
    float x = 0;  ///< vector part, x
    float y = 0;  ///< vector part, y
    float z = 0;  ///< vector part, z
    float w = 1;  ///< scalar part

    /// The identity rotation.
    constexpr Quaternion() = default;
    /// A quaternion from raw components (not normalised).
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    /// No rotation.
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    /// Rotation by Euler angles in degrees: z about Z first, then x about X, then y about Y.
    static Quaternion Euler(float x, float y, float z);
    /// Rotation by Euler angles in degrees (see above).
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    /// Euler angles in degrees that rebuild this rotation, each in [0, 360); at ±90° pitch z is 0.
    Vector3 eulerAngles() const;
    /// Rotation by angleDeg degrees about axis (any length; zero axis gives identity).
    static Quaternion AngleAxis(float angleDeg, Vector3 axis);
    /// Rotation whose forward is `forward` and whose up leans towards `up`. A zero forward gives identity;
    /// a forward parallel to up turns the shortest way from +Z instead.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    /// Shortest rotation turning direction `from` onto `to` (180° about some perpendicular when opposite).
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    /// The opposite rotation.
    static Quaternion Inverse(Quaternion q);
    /// Scaled to unit length; identity when the length is zero.
    Quaternion normalized() const;

    /// Spherical interpolation a..b at t, t clamped to [0, 1], along the shorter arc.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    /// Spherical interpolation a..b at t, t not clamped, along the shorter arc.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Normalised linear interpolation along the shorter arc, t clamped (cheaper than Slerp, uneven speed).
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    /// Turns `from` towards `to` by at most maxDegrees, never past it.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    /// Angle between two rotations in degrees, 0..180.
    static float Angle(Quaternion a, Quaternion b);
    /// 4D dot product (±1 for the same rotation).
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    /// Composition: first o, then this.
    constexpr Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    /// v rotated by this rotation.
    constexpr Vector3 operator*(Vector3 v) const {
        // v + 2w(q×v) + 2q×(q×v), the unit-quaternion sandwich without building a matrix.
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    /// Same rotation up to float noise (Dot > 1 - 1e-6); q and -q compare unequal.
    constexpr bool operator==(Quaternion o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
    /// Not the same rotation.
    constexpr bool operator!=(Quaternion o) const { return !(*this == o); }
};

/// A 4x4 transform matrix, column-major (m[column * 4 + row]), as OpenGL takes it.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  ///< elements, identity by default

    /// The identity matrix.
    static constexpr Matrix4x4 identity() { return {}; }
    /// Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    /// Element at (row, column), both 0..3.
    constexpr float Get(int row, int column) const { return m[column * 4 + row]; }
    /// Sets the element at (row, column), both 0..3.
    constexpr void Set(int row, int column, float value) { m[column * 4 + row] = value; }
    /// The inverse; a singular matrix gives all zeros.
    Matrix4x4 Inverse() const;
    /// Rows and columns swapped.
    Matrix4x4 Transpose() const;
    /// Product: applies o first, then this.
    Matrix4x4 operator*(const Matrix4x4& o) const;
    /// Full 4x4 product with a homogeneous vector.
    Vector4 operator*(Vector4 v) const;
    /// Transforms a point, dividing by w (works for projections too).
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Transforms a point by the affine part only (faster; for TRS matrices).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Transforms a direction: rotation and scale, no translation.
    Vector3 MultiplyVector(Vector3 v) const;
};

}  // namespace mm
