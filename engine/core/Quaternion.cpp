// Quaternion maths: Euler conversion in z-x-y order, look rotation, interpolation.
#include "engine/core/Quaternion.h"

#include <cmath>

namespace engine {

namespace {
// Maps any finite angle into [0, 360). fmod keeps the sign of its input, so 450 gives 90 at once,
// while -90 stays negative and needs the added turn to become 270.
float Wrap360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;  // may round up to exactly 360
    if (r >= 360.0f) r = 0.0f;
    return r + 0.0f;  // no -0
}
}  // namespace

// Builds qy * qx * qz from half angles. Euler(0, 90, 0) gives (0, 0.7071, 0, 0.7071), which takes
// +z to +x.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Poses mostly turn about one axis: a zero angle costs no sine and no product.
    auto half = [](float deg, float& s, float& c) {
        if (deg == 0) {
            s = 0;
            c = 1;
            return;
        }
        float h = deg * Mathf::Deg2Rad * 0.5f;
        s = std::sin(h);
        c = std::cos(h);
    };
    float sx, cx, sy, cy, sz, cz;
    half(xDeg, sx, cx);
    half(yDeg, sy, cy);
    half(zDeg, sz, cz);
    Quaternion qx{sx, 0, 0, cx};
    // A skipped factor would be exactly the identity, so these shortcuts change the cost and not
    // the rotation.
    if (yDeg == 0 && zDeg == 0) return qx;
    Quaternion q = yDeg == 0 ? qx : Quaternion{0, sy, 0, cy} * qx;
    return zDeg == 0 ? q : q * Quaternion{0, 0, sz, cz};
}

// Reads the angles from R, where r12 is -sin x, and r02, r22, r10 and r11 carry y and z scaled by
// cos x. Since x comes from asin, a pose may read back as another triple for the same rotation:
// (120, 0, 0) returns as about (60, 180, 180).
Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Rotation matrix entries needed for R = Ry * Rx * Rz.
    float r12 = 2 * (q.y * q.z - q.w * q.x);
    float r02 = 2 * (q.x * q.z + q.w * q.y);
    float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float r10 = 2 * (q.x * q.y + q.w * q.z);
    float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float r20 = 2 * (q.x * q.z - q.w * q.y);
    float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float ex, ey, ez;
    // Past about 89.7 degrees cos x is almost zero, and the entries used in the other branch would
    // be mostly rounding noise.
    if (std::fabs(sx) > 0.99999f) {
        // Gimbal lock: z folds into y.
        ex = sx > 0 ? 90.0f : -90.0f;
        // With x at 90 only y - z can be recovered, at -90 only y + z: (90, 50, 20) reads back as
        // (90, 30, 0).
        ey = std::atan2(-r20, r00) * Mathf::Rad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sx) * Mathf::Rad2Deg;
        // cos x is positive here, so it cancels inside both atan2 calls.
        ey = std::atan2(r02, r22) * Mathf::Rad2Deg;
        ez = std::atan2(r10, r11) * Mathf::Rad2Deg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 a = axis.normalized();
    if (a.sqrMagnitude() == 0) return identity();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = normalized();
    // q and -q are the same rotation. Choosing w >= 0 keeps the angle within 0 to 180, so 270
    // about +y comes out as 90 about -y.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    degrees = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(Mathf::Max(0.0f, 1 - q.w * q.w));
    // s is the sine of the half angle. Near zero the axis is undefined and the division would blow
    // up, so +x stands in.
    axis = s < 1e-6f ? Vector3::right() : Vector3{q.x / s, q.y / s, q.z / s};
}

namespace {
// Expects perpendicular unit columns with r = u x f. Each branch divides by four times the
// component it takes from the diagonal, chosen so that s stays well above zero. A half turn about
// y has trace -1 and takes the m11 branch: s = 4, giving (0, 1, 0, 0).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    // Columns r, u, f of a rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}
}  // namespace

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    // The operand order matters: +y cross +z gives +x, and swapping them would point right to the
    // left.
    Vector3 r = Vector3::Cross(up, f);
    // A zero up also ends here. The 0.9 test keeps the substitute axis from being nearly parallel
    // to f.
    if (r.sqrMagnitude() < 1e-10f) {
        // Up parallel to forward: any perpendicular right will do.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f);
    }
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // For opposite directions the cross product and 1 + d both vanish, so a half turn about some
    // perpendicular axis is used. The second cross covers a lying along x.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // (a x b, 1 + d) is the wanted quaternion times twice the cosine of the half angle, so
    // normalising it halves the angle without trigonometry.
    return Quaternion{c.x, c.y, c.z, 1 + d}.normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b0, float t) {
    Quaternion b = b0;
    float cosom = Dot(a, b);
    // Negating b keeps its rotation but takes the shorter arc.
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float k0, k1;
    // For nearly equal inputs sin(om) nears zero, so linear weights replace the division.
    if (cosom > 0.9995f) {
        k0 = 1 - t;
        k1 = t;
    } else {
        float om = std::acos(cosom);
        float so = std::sin(om);
        k0 = std::sin((1 - t) * om) / so;
        k1 = std::sin(t * om) / so;
    }
    return Quaternion{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1}
        .normalized();
}

// Cheaper than Slerp but not constant in speed: a quarter of the way through a 90 degree turn it
// has covered about 21.6 degrees, not 22.5.
Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b0, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = Dot(a, b0) < 0 ? Quaternion{-b0.x, -b0.y, -b0.z, -b0.w} : b0;
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    // Differences under about 0.16 degrees count as none, which lets RotateTowards return its
    // target exactly and avoid dividing by zero.
    if (d > 1.0f - 1e-6f) return 0;
    return 2.0f * std::acos(Mathf::Min(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0) return to;
    // With 90 degrees left and a limit of 30, t is 1/3. A negative limit makes t negative and
    // turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

// n2 is the squared length that normalized() has already computed.
Quaternion Quaternion::Rescaled(float n2) const {
    const float n = std::sqrt(n2);
    if (n < 1e-20f) return identity();
    const float inv = 1.0f / n;
    return {x * inv, y * inv, z * inv, w * inv};
}

// Direction and length are blended separately: halfway from (2, 0, 0) to (0, 4, 0) is 45 degrees
// round with length 3.
Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float ma = a.magnitude(), mb = b.magnitude();
    if (ma < 1e-6f || mb < 1e-6f) return Lerp(a, b, t);
    Vector3 na = a / ma, nb = b / mb;
    float d = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    float om = std::acos(d);
    float mag = ma + (mb - ma) * t;
    if (om < 1e-5f) return Lerp(a, b, t);
    Vector3 axis = Cross(na, nb);
    if (axis.sqrMagnitude() < 1e-10f) axis = Cross(std::fabs(na.y) < 0.9f ? up() : right(), na);
    return (Quaternion::AngleAxis(om * t * Mathf::Rad2Deg, axis) * na) * mag;
}

Vector3 Vector3::RotateTowards(const Vector3& cur, const Vector3& target, float maxRadians,
                               float maxMagnitude) {
    float mc = cur.magnitude(), mt = target.magnitude();
    // A vector this short has no usable direction, so the step is a straight move.
    if (mc < 1e-6f || mt < 1e-6f) return MoveTowards(cur, target, maxMagnitude);
    Vector3 nc = cur / mc, nt = target / mt;
    float om = std::acos(Mathf::Clamp(Dot(nc, nt), -1.0f, 1.0f));
    float mag = Mathf::MoveTowards(mc, mt, maxMagnitude);
    if (om < 1e-6f) return nt * mag;
    Vector3 axis = Cross(nc, nt);
    if (axis.sqrMagnitude() < 1e-10f) axis = Cross(std::fabs(nc.y) < 0.9f ? up() : right(), nc);
    float step = Mathf::Min(om, maxRadians);
    return (Quaternion::AngleAxis(step * Mathf::Rad2Deg, axis) * nc) * mag;
}

}  // namespace engine
