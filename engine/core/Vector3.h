// Vector3: 3D float vector. Left-handed: +x right, +y up, +z forward.
#pragma once

#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"

namespace engine {

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    // Indices other than 0 and 1 all mean z, with no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Exact, component by component. Transform's setters use it to skip writes that change
    // nothing, so a tolerance here would make them drop small moves.
    constexpr bool operator==(const Vector3&) const = default;

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Vectors of length 1e-5 or less become zero, which keeps the division from blowing up
    // rounding noise.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    void Normalize() { *this = normalized(); }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the operands sets the sign: right x up is (0, 0, 1), forward, and up x right is
    // back.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Steps at most maxDelta and returns the target itself when it is that near, so repeated calls
    // end on it exactly instead of circling it. The m == 0 test also prevents 0 / 0.
    static Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
        Vector3 d = target - cur;
        float m = d.magnitude();
        if (m <= maxDelta || m == 0) return target;
        return cur + d / m * maxDelta;
    }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Shortens but does not lengthen: (3, 4, 0) with maxLength 2.5 becomes (1.5, 2, 0), and with
    // 10 it is returned as it is.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        float m = v.magnitude();
        return m > maxLength && m > 0 ? v / m * maxLength : v;
    }
    static float Angle(const Vector3& a, const Vector3& b) {
        // One root of the product of squares replaces two separate magnitudes.
        float d = Mathf::Sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0;
        return Mathf::Acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // axis only decides the sign. Around up, from forward to right the cross product is (0, 1, 0),
    // so the angle is +90; swapped, it is -90. A cross product at right angles to axis leaves the
    // angle positive.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        float a = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0 ? -a : a;
    }
    // n need not be a unit vector, as its squared length is divided out: (3, 4, 0) on (0, 2, 0) is
    // n * (8 / 4) = (0, 4, 0). A near-zero n gives zero, and ProjectOnPlane then returns v
    // unchanged.
    static Vector3 Project(const Vector3& v, const Vector3& n) {
        float s = Dot(n, n);
        return s < 1e-12f ? zero() : n * (Dot(v, n) / s);
    }
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) { return v - Project(v, n); }
    // n must have length 1, as nothing here divides its length out. (1, -1, 0) against (0, 1, 0)
    // has dot -1 and comes back as (1, 1, 0).
    static Vector3 Reflect(const Vector3& d, const Vector3& n) { return d - n * (2 * Dot(d, n)); }
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 RotateTowards(const Vector3& cur, const Vector3& target, float maxRadians,
                                 float maxMagnitude);
    static Vector3 From(Vector2 v) { return {v.x, v.y, 0}; }
};

constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

// Defined here because it needs Vector3's members; inline lets many source files include it.
inline Vector2 Vector2::From(const Vector3& v) { return {v.x, v.y}; }

}  // namespace engine
