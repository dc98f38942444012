/*
 * Quaternion and 4×4 matrix arithmetic for placing objects, orienting cameras and projecting to
 * clip space. Matrices are column-major with the translation in m[12] to m[14], and they act on
 * column vectors, so the right-hand factor of a product applies first; quaternion products follow
 * the same order. The matrix builders set only the entries that differ from identity and so rely
 * on a default Mat4 being the identity. Rotations are expected to be unit quaternions.
 */
#include "platform/render/math3d.h"

#include <algorithm>
#include <numbers>

namespace tarvex::render {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// The axes must be orthonormal and right-handed. Each branch solves first for a component that is
// well away from zero, since s is four times that component and divides the others. A half turn
// about x has trace -1 and takes the second branch: s is 4, q.x is 1 and the rest are 0.
Quat quatFromBasis(Vec3 x, Vec3 y, Vec3 z) {
    // Rotation matrix with columns x, y, z to a quaternion (Shepperd's method).
    const float m00 = x.x, m11 = y.y, m22 = z.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q.w = 0.25f * s;
        q.x = (y.z - z.y) / s;
        q.y = (z.x - x.z) / s;
        q.z = (x.y - y.x) / s;
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q.w = (y.z - z.y) / s;
        q.x = 0.25f * s;
        q.y = (y.x + x.y) / s;
        q.z = (z.x + x.z) / s;
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q.w = (z.x - x.z) / s;
        q.x = (y.x + x.y) / s;
        q.y = 0.25f * s;
        q.z = (z.y + y.z) / s;
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q.w = (x.y - y.x) / s;
        q.x = (z.x + x.z) / s;
        q.y = (z.y + y.z) / s;
        q.z = 0.25f * s;
    }
    return normalize(q);
}
}  // namespace

Quat quatAxisAngle(Vec3 axis, float degrees) {
    const Vec3 a = normalize(axis);
    // A quaternion holds half the angle: 90 degrees about y gives (0, 0.707, 0, 0.707).
    const float h = degrees * kDegToRad * 0.5f;
    const float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat quatEuler(float pitchX, float yawY, float rollZ) {
    // Read from the right: roll is applied first, then pitch, then yaw.
    return quatAxisAngle({0, 1, 0}, yawY) * quatAxisAngle({1, 0, 0}, pitchX) * quatAxisAngle({0, 0, 1}, rollZ);
}

Quat quatLookRotation(Vec3 forward, Vec3 up) {
    const Vec3 z = normalize(forward);
    if (length(z) == 0) return {};
    Vec3 x = cross(up, z);
    // An up vector parallel to forward gives no sideways axis, so another reference is used.
    // Looking straight up with up (0, 1, 0), the x axis stands in and the result is x = (0, 0, 1).
    if (length(x) < 1e-6f) x = cross(std::abs(z.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}, z);
    x = normalize(x);
    const Vec3 y = cross(z, x);
    return quatFromBasis(x, y, z);
}

Quat quatFromTo(Vec3 from, Vec3 to) {
    const Vec3 a = normalize(from), b = normalize(to);
    const float d = dot(a, b);
    // For opposite vectors the general formula below shrinks to almost zero and has no axis. Any
    // perpendicular axis will do for a half turn; y is tried when the input lies along x.
    if (d < -0.999999f) {
        Vec3 axis = cross({1, 0, 0}, a);
        if (length(axis) < 1e-6f) axis = cross({0, 1, 0}, a);
        return quatAxisAngle(axis, 180);
    }
    const Vec3 c = cross(a, b);
    // The cross product and 1 + cosine are the half-angle quaternion times a common factor, which
    // normalizing removes. At 90 degrees both parts have length 1 and become 0.707.
    return normalize(Quat{c.x, c.y, c.z, 1 + d});
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Gives the same result as q * v * conjugate(q) with two cross products; this holds only for a
// unit q.
Vec3 rotate(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

Quat conjugate(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }

Quat normalize(Quat q) {
    const float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A quaternion with almost no length has no direction to keep, so the default one is returned.
    if (l < 1e-20f) return {};
    return {q.x / l, q.y / l, q.z / l, q.w / l};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec4 transform(const Mat4& m, Vec4 v) {
    return {m.m[0] * v.x + m.m[4] * v.y + m.m[8] * v.z + m.m[12] * v.w,
            m.m[1] * v.x + m.m[5] * v.y + m.m[9] * v.z + m.m[13] * v.w,
            m.m[2] * v.x + m.m[6] * v.y + m.m[10] * v.z + m.m[14] * v.w,
            m.m[3] * v.x + m.m[7] * v.y + m.m[11] * v.z + m.m[15] * v.w};
}

Vec3 transformPoint(const Mat4& m, Vec3 p) {
    const Vec4 r = transform(m, {p.x, p.y, p.z, 1});
    // The divide matters for projections and their inverses, as in screenPointToRay. A w of 0 is
    // left undivided to avoid infinities.
    if (r.w != 1.0f && r.w != 0.0f) return {r.x / r.w, r.y / r.w, r.z / r.w};
    return {r.x, r.y, r.z};
}

Vec3 transformDir(const Mat4& m, Vec3 d) {
    // With w at 0 the translation drops out; scale stays in, so the result may not be unit length.
    const Vec4 r = transform(m, {d.x, d.y, d.z, 0});
    return {r.x, r.y, r.z};
}

Mat4 translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 scaling(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Mat4 rotation(Quat q) {
    // The columns of a rotation matrix are the images of the three axes.
    const Vec3 x = rotate(q, {1, 0, 0}), y = rotate(q, {0, 1, 0}), z = rotate(q, {0, 0, 1});
    Mat4 r;
    r.m[0] = x.x; r.m[1] = x.y; r.m[2] = x.z;
    r.m[4] = y.x; r.m[5] = y.y; r.m[6] = y.z;
    r.m[8] = z.x; r.m[9] = z.y; r.m[10] = z.z;
    return r;
}

Mat4 trs(Vec3 t, Quat q, Vec3 s) {
    Mat4 r = rotation(q);
    // Scaling the columns equals translation * rotation * scaling, so the scale acts along the
    // object's own axes.
    for (int i = 0; i < 3; ++i) {
        r.m[i] *= s.x;
        r.m[4 + i] *= s.y;
        r.m[8 + i] *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 transpose(const Mat4& m) {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.at(row, c) = m.at(c, row);
    return r;
}

// Inverts by cofactors: inv holds the transposed cofactors, and the determinant reuses four of
// them. A matrix with a zero scale on one axis has determinant 0 and gives the default matrix,
// with no other sign of failure.
Mat4 inverse(const Mat4& mat) {
    const float* m = mat.m;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (std::abs(det) < 1e-30f) return {};
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    // The clamp keeps the tangent positive and finite; 90 degrees gives f = 1.
    const float f = 1.0f / std::tan(std::clamp(fovYDegrees, 0.01f, 179.0f) * kDegToRad * 0.5f);
    Mat4 r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    // Maps near to -1 and far to 1 after the divide by w, so the two must differ. With near 1 and
    // far 3 the entries are 2 and -3: z = 1 gives -1, and z = 3 gives 3 / 3 = 1.
    r.m[10] = (farZ + nearZ) / (farZ - nearZ);
    // Copies view z into w, as the camera looks along +z; m[15] must then be cleared of its
    // identity 1.
    r.m[11] = 1;
    r.m[14] = -2 * farZ * nearZ / (farZ - nearZ);
    r.m[15] = 0;
    return r;
}

// Maps the box to -1..1 on each axis, so opposite bounds must differ. The bottom row is untouched,
// so w stays 1 and size does not change with distance.
Mat4 orthographic(float l, float r, float b, float t, float n, float f) {
    Mat4 m;
    m.m[0] = 2 / (r - l);
    m.m[5] = 2 / (t - b);
    m.m[10] = 2 / (f - n);
    m.m[12] = -(r + l) / (r - l);
    m.m[13] = -(t + b) / (t - b);
    m.m[14] = -(f + n) / (f - n);
    return m;
}

// Undoes the camera's placement in reverse: first the position, then the rotation. The conjugate
// is the inverse only for a unit quaternion, which is why cameraView normalizes first.
Mat4 viewMatrix(Vec3 position, Quat q) { return rotation(conjugate(q)) * translation(-position); }

}  // namespace tarvex::render
