// Vector4: 4D float vector.
#pragma once

#include "engine/core/Vector3.h"

namespace engine {

// All four components are treated alike: w takes part in lengths, dot products, equality and
// interpolation.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }
    // w defaults to 0, which leaves the vector's length as it was; pass 1 where a matrix's
    // translation should apply.
    static Vector4 From(const Vector3& v, float w = 0) { return {v.x, v.y, v.z, w}; }
    // Indices other than 0, 1 and 2 all mean w.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
    Vector4& operator-=(const Vector4& o) { return *this = *this - o; }
    Vector4& operator*=(float s) { return *this = *this * s; }
    Vector4& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector4&) const = default;
    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Divides by the length over four components, so xyz alone is usually not a unit vector: (0,
    // 0, 3, 4) becomes (0, 0, 0.6, 0.8). Lengths of 1e-5 or less give zero.
    Vector4 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    void Normalize() { *this = normalized(); }
    // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6).
    Vector3 xyz() const { return {x, y, z}; }
    static float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
    // Computed as a + (b - a) * t, so with t = 1 rounding can leave the result slightly off b.
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // The distance includes w, so a difference in w uses up part of maxDelta. A target within
    // reach is returned exactly.
    static Vector4 MoveTowards(const Vector4& cur, const Vector4& target, float maxDelta) {
        Vector4 d = target - cur;
        float m = d.magnitude();
        if (m <= maxDelta || m == 0) return target;
        return cur + d / m * maxDelta;
    }
    static Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Taken per component, so the result may equal neither input: (1, 5, 0, 0) and (2, 3, 0, 0)
    // give (1, 3, 0, 0).
    static Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
};

// Lets the scalar stand on the left; the member operator covers only v * s.
constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }

}  // namespace engine
