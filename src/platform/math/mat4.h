/*
 * Builds, combines, inverts and applies 4x4 transforms. Vectors are columns, so in a product the
 * right-hand matrix acts first, and viewMatrix relies on this to move the eye to the origin before
 * it turns the world. A default matrix is the identity, and several builders set only the elements
 * that differ from it. Points and directions go through either the affine members or the free
 * functions, which also carry w and so suit projections.
 */
#pragma once
// Column-major 4x4 float matrices (element (row r, column c) at m[c * 4 + r]), as OpenGL takes them,
// and the projections of the left-handed view space (+z ahead).
#include <algorithm>
#include <cmath>

#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace tarvex {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The column is the major index: row 0, column 3, the x translation, is m[12].
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    /// Translation * rotation * scale.
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    /// An affine transform of a point (the bottom row is taken as 0 0 0 1).
    Vec3 transformPoint(Vec3 p) const {
        // w is neither computed nor divided by, so a projection matrix needs the free
        // transformPoint instead.
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // The translation column is left out, since a direction has no position.
    Vec3 transformVector(Vec3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    /// General inverse; the identity for a singular matrix.
    Mat4 inverse() const;
};

// Applies b first, then a: translation(t) * scaling(s) scales a point and then moves it.
inline Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 o;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            // Row r of a times column c of b.
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + r] * b.m[c * 4 + k];
            o.m[c * 4 + r] = s;
        }
    return o;
}

// Each column is an axis scaled and then rotated, which gives the same result as multiplying the
// three matrices without the two products.
inline Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
    Vec3 cx = r * Vec3{s.x, 0, 0}, cy = r * Vec3{0, s.y, 0}, cz = r * Vec3{0, 0, s.z};
    Mat4 o;
    o.m[0] = cx.x; o.m[1] = cx.y; o.m[2] = cx.z; o.m[3] = 0;
    o.m[4] = cy.x; o.m[5] = cy.y; o.m[6] = cy.z; o.m[7] = 0;
    o.m[8] = cz.x; o.m[9] = cz.y; o.m[10] = cz.z; o.m[11] = 0;
    o.m[12] = t.x; o.m[13] = t.y; o.m[14] = t.z; o.m[15] = 1;
    return o;
}

// Cofactor method: inv is filled with the transposed cofactors, then divided by the determinant.
// It handles projections as well as affine transforms.
inline Mat4 Mat4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first row of the transposed cofactors times the first column of the matrix gives the
    // determinant, so the values above are reused.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 o;
    // The limit is absolute, so very small scales count as singular too: a uniform scale of 1e-7
    // has a determinant of 1e-21 and yields the identity, while 0.001 gives 1e-9 and is inverted.
    // fabs lets mirroring matrices, with a negative determinant, through.
    if (std::fabs(det) < 1e-20f) return o;
    float id = 1.0f / det;
    for (int i = 0; i < 16; ++i) o.m[i] = inv[i] * id;
    return o;
}

// Free spellings used by the renderer.
inline Mat4 trs(Vec3 t, Quat r, Vec3 s = {1, 1, 1}) { return Mat4::trs(t, r, s); }
inline Mat4 inverse(const Mat4& m) { return m.inverse(); }

// Keeps w as computed and does not divide, so clip-space results can be used before the
// perspective division.
inline Vec4 transform(const Mat4& m, Vec4 v) {
    return {m.m[0] * v.x + m.m[4] * v.y + m.m[8] * v.z + m.m[12] * v.w,
            m.m[1] * v.x + m.m[5] * v.y + m.m[9] * v.z + m.m[13] * v.w,
            m.m[2] * v.x + m.m[6] * v.y + m.m[10] * v.z + m.m[14] * v.w,
            m.m[3] * v.x + m.m[7] * v.y + m.m[11] * v.z + m.m[15] * v.w};
}
/// Transforms a point (w = 1), with the perspective division when w comes out other than 1.
inline Vec3 transformPoint(const Mat4& m, Vec3 p) {
    const Vec4 r = transform(m, {p.x, p.y, p.z, 1});
    // With w = 0 the point has no finite image; it is returned undivided to avoid a division by
    // zero.
    if (r.w != 1.0f && r.w != 0.0f) return {r.x / r.w, r.y / r.w, r.z / r.w};
    return {r.x, r.y, r.z};
}
/// Transforms a direction (w = 0).
inline Vec3 transformDir(const Mat4& m, Vec3 d) {
    const Vec4 r = transform(m, {d.x, d.y, d.z, 0});
    return {r.x, r.y, r.z};
}

// Only the last column differs from the identity.
inline Mat4 translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

inline Mat4 scaling(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// The columns are the images of the three axes under q, which must be a unit quaternion for the
// result to be a pure rotation.
inline Mat4 rotation(Quat q) {
    const Vec3 x = q * Vec3{1, 0, 0}, y = q * Vec3{0, 1, 0}, z = q * Vec3{0, 0, 1};
    Mat4 r;
    r.m[0] = x.x; r.m[1] = x.y; r.m[2] = x.z;
    r.m[4] = y.x; r.m[5] = y.y; r.m[6] = y.z;
    r.m[8] = z.x; r.m[9] = z.y; r.m[10] = z.z;
    return r;
}

// Writes into a separate matrix, so no element is overwritten before it has been read.
inline Mat4 transpose(const Mat4& m) {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.at(row, c) = m.at(c, row);
    return r;
}

/// OpenGL clip-space projection for the left-handed view space (+z ahead): depth -1 at `nearZ`,
/// +1 at `farZ`. `fovYDegrees` is the vertical field of view.
inline Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    // The clamp keeps the tangent away from 0 and from its pole at 180 degrees. A field of view of
    // 90 degrees gives f = 1.
    const float f = 1.0f / std::tan(std::clamp(fovYDegrees, 0.01f, 179.0f) * kDeg2Rad * 0.5f);
    Mat4 r;
    r.m[0] = f / aspect;
    // y is scaled by f alone and x by f / aspect, so the vertical angle stays fixed when the width
    // changes.
    r.m[5] = f;
    // With nearZ 1 and farZ 3 this is 2 and m[14] is -3: z = 1 gives -1 / 1 = -1, and z = 3 gives
    // 3 / 3 = 1. The two planes must differ, and nearZ must be above 0.
    r.m[10] = (farZ + nearZ) / (farZ - nearZ);
    // Copies view z into w, positive because +z is ahead; the later division by w makes far things
    // small.
    r.m[11] = 1;
    r.m[14] = -2 * farZ * nearZ / (farZ - nearZ);
    // Clears the identity's 1, or w would be z + 1.
    r.m[15] = 0;
    return r;
}

/// Orthographic projection of view-space box [l,r]x[b,t]x[n,f] (+z ahead).
inline Mat4 orthographic(float l, float r, float b, float t, float n, float f) {
    // Each axis is scaled and shifted onto -1..1: l = 0 and r = 10 give 0.2 and -1, so 0 maps to
    // -1 and 10 to 1. Opposite sides must differ, and w stays 1.
    Mat4 m;
    m.m[0] = 2 / (r - l);
    m.m[5] = 2 / (t - b);
    m.m[10] = 2 / (f - n);
    m.m[12] = -(r + l) / (r - l);
    m.m[13] = -(t + b) / (t - b);
    m.m[14] = -(f + n) / (f - n);
    return m;
}

/// View matrix of an eye at `position` with `rotation` (world to view space, +z ahead).
inline Mat4 viewMatrix(Vec3 position, Quat q) { return rotation(q.inverse()) * translation(-position); }

}  // namespace tarvex
