// Matrix4x4 construction, products and the general inverse.
#include "engine/core/Matrix4x4.h"

#include <cmath>

namespace engine {

// Builds transforms and projections, multiplies them and inverts them. Storage is column by
// column, so cell (row, col) is m[col * 4 + row], and vectors are columns on the right: in A * B,
// B acts first. The builders write only cells that differ from the identity and count on a new
// matrix starting as one. Rotate normalizes its quaternion first, since the formulas below hold
// only for unit length; TRS and LookAt build on it.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q0) {
    Quaternion q = q0.normalized();
    Matrix4x4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r(0, 0) = 1 - 2 * (yy + zz);
    r(0, 1) = 2 * (xy - wz);
    r(0, 2) = 2 * (xz + wy);
    r(1, 0) = 2 * (xy + wz);
    r(1, 1) = 1 - 2 * (xx + zz);
    r(1, 2) = 2 * (yz - wx);
    r(2, 0) = 2 * (xz - wy);
    r(2, 1) = 2 * (yz + wx);
    r(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 r;
    r(0, 3) = v.x;
    r(1, 3) = v.y;
    r(2, 3) = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Matrix4x4 r = Rotate(rot);
    for (int row = 0; row < 3; ++row) {
        // Scaling the columns equals Rotate * Scale without a full product, so a point is scaled,
        // then rotated, then moved. With no rotation, scale 2 and x position 5, x = 1 becomes 7.
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = pos.x;
    r(1, 3) = pos.y;
    r(2, 3) = pos.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float n, float f) {
    Matrix4x4 r;
    // fovY is the full vertical angle in degrees. At 90 the half angle is 45 and t is 1; an aspect
    // of 2 then makes the x factor 0.5.
    float t = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
    r(0, 0) = t / aspect;
    r(1, 1) = t;
    r(2, 2) = (f + n) / (f - n);
    // With the division by w, depth n maps to -1 and f to 1. For n = 1, f = 3 the row is 2z - 3: z
    // = 1 gives -1 / 1, and z = 3 gives 3 / 3. n and f must differ.
    r(2, 3) = -2.0f * f * n / (f - n);
    // Copies view z into w, so the later division shrinks distant things; points in front have
    // positive z.
    r(3, 2) = 1;
    // Clears the 1 left from the identity, which would otherwise be added to w.
    r(3, 3) = 0;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r;
    r(0, 0) = 2 / (rt - l);
    r(1, 1) = 2 / (t - b);
    r(2, 2) = 2 / (f - n);
    // Moves the middle of the range to 0, so l lands on -1 and rt on 1: for 0 to 800, x = 800
    // gives 2 - 1 = 1. Opposite bounds must differ, or this divides by zero.
    r(0, 3) = -(rt + l) / (rt - l);
    r(1, 3) = -(t + b) / (t - b);
    r(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    Quaternion q = Quaternion::LookRotation(target - eye, up);
    // The product is the viewer's pose in the world; its inverse takes world points into the
    // viewer's space, with eye at the origin.
    return (Translate(eye) * Rotate(q)).inverse();
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += (*this)(row, k) * b(k, c);
            r(row, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
    // Affine matrices leave w at 1 and the division changes nothing; it matters for projections. A
    // w of 0 has no finite point, so the undivided coordinates are returned.
    float w = r.w == 0 ? 1 : r.w;
    return {r.x / w, r.y / w, r.z / w};
}


Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r(row, c) = (*this)(c, row);
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    const float* a = m;
    float inv[16];
    // Each inv entry is a signed 3x3 determinant of the cells outside one row and column, already
    // transposed into place, so dividing by the determinant is all that remains. The inverse of a
    // transpose is the transpose of the inverse, so the formulas hold for either storage order.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses four of those cofactors to expand along the first column, a[0] to a[3].
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A matrix flattened by a zero scale, for example, has no inverse and yields the identity
    // instead of infinities. The limit is absolute and tiny because det shrinks with the cube of a
    // uniform scale: 0.001 already gives 1e-9, which must still invert.
    if (std::fabs(det) < 1e-30f) return identity();
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

}  // namespace engine
