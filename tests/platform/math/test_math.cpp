/*
 * Compares rotations, matrices and projections with values worked out by hand. The rotation tests
 * first pin down exact quaternions and then apply rotations to vectors, which fixes the sign
 * conventions: +z is forward, +x right, +y up, angles in degrees. The matrix tests build on that
 * by checking that matrices agree with the same quaternions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/math/math.h"

using namespace tarvex;

namespace {
constexpr float kH = 0.70710678f;  // sin 45° = cos 45°

void expectNear(Vec3 a, Vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// One way of building a rotation and the quaternion it should give. make is called inside the
// loop, so a case is only computed when it is checked.
struct RotationCase {
    const char* name;
    std::function<Quat()> make;
    Quat expected;  ///< w, x, y, z; q and -q are the same rotation
};
}  // namespace

TEST(Rotations, EulerLookAndFromToGiveTheKnownQuaternions) {
    // Pitch is applied before yaw: the product yaw * pitch, (kH, 0, kH, 0) * (kH, kH, 0, 0), is
    // (0.5, 0.5, 0.5, -0.5). The other order would give +0.5 for z.
    const RotationCase cases[] = {
        {"euler yaw 90", [] { return Quat::euler(0, 90, 0); }, {kH, 0, kH, 0}},
        {"euler pitch 90", [] { return Quat::euler(90, 0, 0); }, {kH, kH, 0, 0}},
        {"euler roll 90", [] { return Quat::euler(0, 0, 90); }, {kH, 0, 0, kH}},
        {"euler yaw 180", [] { return Quat::euler({0, 180, 0}); }, {0, 0, 1, 0}},
        {"euler pitch then yaw, 90 each", [] { return Quat::euler(90, 90, 0); }, {0.5f, 0.5f, 0.5f, -0.5f}},
        {"angle about an unnormalised axis", [] { return Quat::angleAxis(90, {0, 3, 0}); }, {kH, 0, kH, 0}},
        {"look right", [] { return Quat::lookRotation({1, 0, 0}); }, {kH, 0, kH, 0}},
        {"look back", [] { return Quat::lookRotation({0, 0, -2}); }, {0, 0, 1, 0}},
        {"look 45 down", [] { return Quat::lookRotation({0, -1, 1}); }, {0.9238795f, 0.3826834f, 0, 0}},
        {"look ahead, rolled so up is right", [] { return Quat::lookRotation({0, 0, 1}, {1, 0, 0}); }, {kH, 0, 0, -kH}},
        {"look at nothing", [] { return Quat::lookRotation({0, 0, 0}); }, {1, 0, 0, 0}},
        {"from forward to right", [] { return Quat::fromToRotation({0, 0, 1}, {1, 0, 0}); }, {kH, 0, kH, 0}},
        {"from forward to up", [] { return Quat::fromToRotation({0, 0, 1}, {0, 1, 0}); }, {kH, -kH, 0, 0}},
        {"from forward to back", [] { return Quat::fromToRotation({0, 0, 1}, {0, 0, -1}); }, {0, 0, 1, 0}},
        {"from a direction to itself", [] { return Quat::fromToRotation({1, 2, 3}, {2, 4, 6}); }, {1, 0, 0, 0}},
    };
    for (const RotationCase& c : cases) {
        const Quat q = c.make();
        // The dot product of unit quaternions is the cosine of half the angle between them, and
        // fabs makes q and -q count as equal. A tolerance of 1e-5 lets through about half a
        // degree.
        EXPECT_NEAR(std::fabs(dot(q, c.expected)), 1.0f, 1e-5f)
            << c.name << ": got " << q.w << ' ' << q.x << ' ' << q.y << ' ' << q.z;
        // Needed beside the check above, since a quaternion of the wrong length could also reach a
        // dot product of 1.
        EXPECT_NEAR(dot(q, q), 1.0f, 1e-5f) << c.name << " is a unit quaternion";
    }
}

TEST(Rotations, FollowTheLeftHandedConvention) {
    // yaw +90: forward (+z) turns to the right (+x); pitch +90: forward turns down
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), {1, 0, 0}, 1e-5f, "yaw");
    expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), {0, -1, 0}, 1e-5f, "pitch");
    // The last two are the hard ones: almost straight down and exactly up, where the direction is
    // (nearly) parallel to the default up vector.
    const Vec3 dirs[] = {{0, 0, 1}, {1, 2, 3}, {-4, 0.5f, -1}, {0, -1, 0.001f}, {0, 1, 0}};
    for (Vec3 d : dirs) {
        const Quat q = Quat::lookRotation(d);
        expectNear(q * Vec3::forward(), d.normalized(), 1e-5f, "look rotation forward");
        EXPECT_NEAR((q * Vec3::up()).length(), 1, 1e-5f);
        // Looking straight up leaves the rotated up vector level, so 0 has to pass, with a little
        // room for rounding.
        EXPECT_GE(dot(q * Vec3::up(), Vec3::up()), -1e-5f) << "look rotation keeps up above the horizon";
        expectNear(Quat::fromToRotation(Vec3::forward(), d) * Vec3::forward(), d.normalized(), 1e-5f, "from-to");
    }
}

TEST(Rotations, EulerAnglesReadBackAndSlerpHalvesTheTurn) {
    // In {90, 40, 0} the pitch is 90, where yaw and roll turn about the same axis and the angles
    // are no longer unique.
    const Vec3 angles[] = {{0, 90, 0}, {330, 315, 0}, {10, 35, 20}, {90, 40, 0}};
    for (Vec3 a : angles) {
        // Compares rotations rather than angles, because different triples can describe the same
        // rotation.
        const Quat back = Quat::euler(Quat::euler(a).eulerAngles());
        EXPECT_NEAR(std::fabs(dot(back, Quat::euler(a))), 1.0f, 1e-4f) << a.x << ' ' << a.y << ' ' << a.z;
    }
    const Quat half = Quat::slerp(Quat::identity(), Quat::euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45, 1e-3);
    EXPECT_NEAR(angleBetween(Quat::identity(), Quat::euler(0, 90, 0)), 90, 1e-3);
    // The last argument is the largest turn in degrees: 30 of the 90 are covered.
    const Quat step = Quat::rotateTowards(Quat::identity(), Quat::euler(0, 90, 0), 30);
    EXPECT_NEAR(step.eulerAngles().y, 30, 1e-3);
}

TEST(Matrices, AgreeWithQuaternionsAndInvert) {
    const Quat q = Quat::euler(20, -35, 10);
    const Mat4 m = trs({1, 2, 3}, q, {2, 0.5f, 4});
    const Vec3 p{0.3f, -1, 2};
    // trs scales first, then rotates, then moves; another order would give a different point.
    const Vec3 expected = q * scale(p, {2, 0.5f, 4}) + Vec3{1, 2, 3};
    expectNear(transformPoint(m, p), expected, 1e-4f, "trs");
    expectNear(m.transformPoint(p), expected, 1e-4f, "trs, affine");
    expectNear(m.transformVector({0, 0, 1}), transformDir(m, {0, 0, 1}), 1e-6f, "directions");
    // The right factor acts first: the origin moves to (1, 2, 3) and is then rotated.
    expectNear((rotation(q) * translation({1, 2, 3})).transformPoint({0, 0, 0}), q * Vec3{1, 2, 3}, 1e-5f, "order");
    const Mat4 id = inverse(m) * m;
    // In a flat array of 16 the diagonal sits at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-4f);
    const Mat4 t = transpose(m);
    EXPECT_EQ(t.at(0, 3), m.at(3, 0));
    EXPECT_EQ(t.at(2, 1), m.at(1, 2));
    Mat4 singular = scaling({1, 0, 1});
    const Mat4 inv = inverse(singular);
    // Element 5 is the y scale, which is 0 in the singular matrix, so a 1 here cannot have been
    // carried over from the input.
    EXPECT_EQ(inv.m[5], 1.0f) << "a singular matrix inverts to the identity";
    // the view matrix puts the eye at the origin looking along +z
    const Mat4 view = viewMatrix({1, 2, 3}, q);
    expectNear(view.transformPoint({1, 2, 3}), {0, 0, 0}, 1e-5f, "eye");
    expectNear(view.transformPoint(Vec3{1, 2, 3} + q * Vec3{0, 0, 5}), {0, 0, 5}, 1e-4f, "ahead");
}

TEST(Matrices, PerspectiveMapsNearAndFarToTheDepthRange) {
    const Mat4 p = perspective(60, 16.0f / 9, 0.1f, 100);
    // These values hold after the division by w: the near plane lands at -1 and the far plane at
    // 1.
    EXPECT_NEAR(transformPoint(p, {0, 0, 0.1f}).z, -1, 1e-4f);
    EXPECT_NEAR(transformPoint(p, {0, 0, 100}).z, 1, 1e-4f);
    // the top of the view at distance d is d * tan(30°)
    EXPECT_NEAR(transformPoint(p, {0, 10 * std::tan(0.5235988f), 10}).y, 1, 1e-4f);
    const Mat4 o = orthographic(-2, 2, -1, 1, 0, 10);
    // Right edge 2 goes to 1, bottom edge -1 to -1 and far plane 10 to 1.
    expectNear(transformPoint(o, {2, -1, 10}), {1, -1, 1}, 1e-6f, "orthographic corner");
}
