// Quaternion rotations. Euler angles are degrees applied z, then x, then y about world axes
// (q = qy * qx * qz); read back in [0, 360). Left-handed: +x pitches the nose down, +y turns
// +z toward +x, +z turns +x toward +y.
#pragma once

#include <cmath>

#include "engine/core/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    Vector3 eulerAngles() const;

    Quaternion operator*(const Quaternion& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    Vector3 operator*(const Vector3& v) const {
        // v' = v + 2w(u x v) + 2 u x (u x v)
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;

    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Quaternion Inverse(const Quaternion& q) {
        float n = Dot(q, q);
        if (n < 1e-20f) return identity();
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    // Rotation whose +z is forward and +y as close to up as possible; identity for a zero forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Transforms normalise every rotation written, and nearly all arrive unit to the last bits
    // (products of unit rotations): those skip the square root and the division, inline.
    Quaternion normalized() const {
        const float n2 = x * x + y * y + z * z + w * w;
        if (std::fabs(n2 - 1.0f) <= 2.5e-7f) return *this;
        return Rescaled(n2);
    }
    void Normalize() { *this = normalized(); }

private:
    Quaternion Rescaled(float n2) const;
};

}  // namespace engine
