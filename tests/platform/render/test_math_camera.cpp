/*
 * Checks the left-handed maths and the camera projection against hand-worked values and against
 * each other. Rotations are tried first, then the matrices built from them, then the perspective
 * matrix and finally the camera, whose screen mapping is run forwards and back so that each
 * direction checks the other. Screen points carry x and y in pixels from the top left and the
 * depth along the view axis in z.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/math3d.h"

using namespace tarvex::render;

namespace {
void expectNear(Vec3 a, Vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}
}  // namespace

TEST(Math, RotationsFollowTheLeftHandedConvention) {
    // yaw +90: forward (+z) turns to the right (+x); pitch +90: forward turns down
    expectNear(rotate(quatEuler(0, 90, 0), {0, 0, 1}), {1, 0, 0}, 1e-5f, "yaw");
    expectNear(rotate(quatEuler(90, 0, 0), {0, 0, 1}), {0, -1, 0}, 1e-5f, "pitch");
    const Vec3 dirs[] = {{0, 0, 1}, {1, 2, 3}, {-4, 0.5f, -1}, {0, -1, 0.001f}, {0, 1, 0}};
    for (Vec3 d : dirs) {
        // The list holds unnormalized directions and ones straight up or almost straight down,
        // where forward is nearly parallel to the vertical and cannot fix a sideways axis by a
        // plain cross product with it.
        const Quat q = quatLookRotation(d);
        expectNear(rotate(q, {0, 0, 1}), normalize(d), 1e-5f, "look rotation forward");
        EXPECT_NEAR(length(rotate(q, {0, 1, 0})), 1, 1e-5f);
        expectNear(rotate(quatFromTo({0, 0, 1}, d), {0, 0, 1}), normalize(d), 1e-5f, "from-to");
    }
    // Opposite vectors have a zero cross product, so the half turn needs an axis found some other
    // way.
    expectNear(rotate(quatFromTo({0, 0, 1}, {0, 0, -1}), {0, 0, 1}), {0, 0, -1}, 1e-5f, "opposite from-to");
}

TEST(Math, MatricesAgreeWithQuaternionsAndInvert) {
    const Quat q = quatEuler(20, -35, 10);
    const Mat4 m = trs({1, 2, 3}, q, {2, 0.5f, 4});
    const Vec3 p{0.3f, -1, 2};
    // The order is scale, rotate, translate: p becomes (0.6, -0.5, 8) before it is turned and
    // moved.
    expectNear(transformPoint(m, p), rotate(q, mul(p, {2, 0.5f, 4})) + Vec3{1, 2, 3}, 1e-4f, "trs");
    const Mat4 id = inverse(m) * m;
    // Elements 0, 5, 10 and 15 are the diagonal, whether rows or columns come first.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-4f);
    Mat4 singular = scaling({1, 0, 1});
    const Mat4 inv = inverse(singular);
    // Element 5 is the y scale, 0 in the input and 1 in the identity, so it tells the fallback
    // from an unchanged copy.
    EXPECT_EQ(inv.m[5], 1.0f) << "a singular matrix inverts to the identity";
}

TEST(Math, PerspectiveMapsNearAndFarToTheDepthRange) {
    const Mat4 p = perspective(60, 16.0f / 9, 0.1f, 100);
    // These depths come out right only if transformPoint divides by w.
    EXPECT_NEAR(transformPoint(p, {0, 0, 0.1f}).z, -1, 1e-4f);
    EXPECT_NEAR(transformPoint(p, {0, 0, 100}).z, 1, 1e-4f);
    // the top of the view at distance d is d * tan(30°)
    EXPECT_NEAR(transformPoint(p, {0, 10 * std::tan(0.5235988f), 10}).y, 1, 1e-4f);
}

struct CameraCase {
    const char* name;
    Vec3 position;
    Quat rotation;
    Viewport viewport;
    float fov;
};

TEST(Camera, ScreenAndWorldRoundTrip) {
    const CameraCase cases[] = {
        {"identity", {0, 0, 0}, {}, {}, 60},
        {"turned and raised", {3, 1.7f, -2}, quatEuler(10, 35, 0), {}, 45},
        {"rolled, narrow", {-1, 5, 40}, quatEuler(-20, 170, 15), {}, 20},
        {"right half viewport", {0, 1.6f, 0}, quatEuler(0, -10, 0), {0.5f, 0, 0.5f, 1}, 70},
    };
    const Vec3 offsets[] = {{0, 0, 10}, {1, -0.5f, 5}, {-3, 2, 30}, {0.2f, 0.1f, 0.5f}};
    for (const CameraCase& c : cases) {
        Camera cam;
        cam.position = c.position;
        cam.rotation = c.rotation;
        cam.viewport = c.viewport;
        cam.fieldOfView = c.fov;
        for (Vec3 off : offsets) {
            // The offset is in the camera's own axes, so off.z is the depth that
            // worldToScreenPoint must return.
            const Vec3 world = c.position + rotate(c.rotation, off);
            const Vec3 s = worldToScreenPoint(cam, world, 1280, 720);
            EXPECT_NEAR(s.z, off.z, 1e-3f) << c.name;
            // The tolerance grows with distance: 0.001 at depth 0.5 and 0.06 at depth 30.
            expectNear(screenToWorldPoint(cam, s, 1280, 720), world, 2e-3f * off.z, c.name);
            const Ray ray = screenPointToRay(cam, {s.x, s.y}, 1280, 720);
            // Measured from the ray's own origin, so the check holds wherever along the line of
            // sight the ray starts.
            const Vec3 toPoint = normalize(world - ray.origin);
            EXPECT_GT(dot(toPoint, ray.direction), 0.99999f) << c.name;
        }
    }
}

TEST(Camera, ScreenOriginIsTopLeft) {
    Camera cam;
    cam.fieldOfView = 90;
    const Vec3 centre = worldToScreenPoint(cam, {0, 0, 5}, 800, 600);
    EXPECT_NEAR(centre.x, 400, 1e-3f);
    EXPECT_NEAR(centre.y, 300, 1e-3f);
    const Vec3 upRight = worldToScreenPoint(cam, {1, 1, 5}, 800, 600);
    EXPECT_GT(upRight.x, 400);
    EXPECT_LT(upRight.y, 300) << "a point above the view axis is nearer the top edge";
    // With a 90 degree view the top edge lies 45 degrees up, where the direction's y is about
    // 0.707.
    EXPECT_GT(screenPointToRay(cam, {400, 0}, 800, 600).direction.y, 0.5f);
    EXPECT_LT(worldToScreenPoint(cam, {0, 0, -5}, 800, 600).z, 0) << "behind the camera";
    // a viewport in the right half keeps its centre at 3/4 of the width
    cam.viewport = {0.5f, 0, 0.5f, 1};
    // The viewport starts at pixel 400 and is 400 wide, so its centre is 400 + 200 = 600.
    EXPECT_NEAR(worldToScreenPoint(cam, {0, 0, 5}, 800, 600).x, 600, 1e-3f);
}
