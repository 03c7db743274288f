// Vector2: 2D float vector (screen points, ranges as x = low / y = high).
#pragma once

#include "engine/core/Mathf.h"

namespace engine {

// Declared only, so that From can name it; Vector3.h includes this header and defines From.
struct Vector3;

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    // Any index other than 0 reads y; there is no range check.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    Vector2& operator/=(float s) { return *this = *this / s; }
    // Exact comparison with no tolerance; a NaN component makes a vector unequal even to itself.
    constexpr bool operator==(const Vector2&) const = default;

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // At a length of 1e-5 or less the direction is mostly noise, so the result is zero, not a unit
    // vector. Callers must allow for that.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    void Normalize() { *this = normalized(); }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // t outside 0..1 extrapolates past the ends; Lerp clamps it first.
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Lands exactly on the target once it is within reach. From (0, 0) towards (3, 4) with
    // maxDelta 2.5, the distance is 5 and the result (1.5, 2). A negative maxDelta moves away from
    // the target.
    static Vector2 MoveTowards(Vector2 cur, Vector2 target, float maxDelta) {
        Vector2 d = target - cur;
        float m = d.magnitude();
        if (m <= maxDelta || m == 0) return target;
        return cur + d / m * maxDelta;
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float m = v.magnitude();
        // The m > 0 test keeps a zero vector from being divided by 0 when maxLength is negative.
        return m > maxLength && m > 0 ? v / m * maxLength : v;
    }
    // Degrees, without a sign. The clamp matters because rounding can push the quotient just past
    // 1, outside the domain of Acos. Vectors too short to have a direction give 0.
    static float Angle(Vector2 a, Vector2 b) {
        float d = Mathf::Sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0;
        return Mathf::Acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // The sign comes from the 2D cross product: from right to up it is 1, so the angle is +90, and
    // -90 the other way round.
    static float SignedAngle(Vector2 a, Vector2 b) {
        float s = Mathf::Sign(a.x * b.y - a.y * b.x);
        return Angle(a, b) * s;
    }
    // A quarter turn counter-clockwise with y up: (1, 0) becomes (0, 1).
    static Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    static Vector2 From(const Vector3& v);
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace engine
