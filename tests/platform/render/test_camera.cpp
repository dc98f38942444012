/*
 * Checks the camera's conversions between world and screen against each other and against known
 * points. The first test sends points through worldToScreenPoint, then back through
 * screenToWorldPoint and along screenPointToRay, for several poses and viewports. An error shared
 * by both directions would cancel there, so the second test pins the convention itself: x grows to
 * the right, y grows downwards from the top, z is depth.
 */
#include <gtest/gtest.h>

#include "platform/math/math.h"
#include "platform/render/camera.h"

using namespace tarvex;
using namespace tarvex::render;

namespace {
void expectNear(Vec3 a, Vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}
}  // namespace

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
        {"turned and raised", {3, 1.7f, -2}, Quat::euler(10, 35, 0), {}, 45},
        {"rolled, narrow", {-1, 5, 40}, Quat::euler(-20, 170, 15), {}, 20},
        {"right half viewport", {0, 1.6f, 0}, Quat::euler(0, -10, 0), {0.5f, 0, 0.5f, 1}, 70},
    };
    const Vec3 offsets[] = {{0, 0, 10}, {1, -0.5f, 5}, {-3, 2, 30}, {0.2f, 0.1f, 0.5f}};
    for (const CameraCase& c : cases) {
        Camera cam;
        cam.position = c.position;
        cam.rotation = c.rotation;
        cam.viewport = c.viewport;
        cam.fieldOfView = c.fov;
        for (Vec3 off : offsets) {
            const Vec3 world = c.position + rotate(c.rotation, off);
            const Vec3 s = worldToScreenPoint(cam, world, 1280, 720);
            // Depth is measured along the view axis, not as distance: offset (1, -0.5, 5) gives 5,
            // though the point is 5.12 away.
            EXPECT_NEAR(s.z, off.z, 1e-3f) << c.name;
            // The tolerance grows with depth, from 0.02 at 10 to 0.06 at 30.
            expectNear(screenToWorldPoint(cam, s, 1280, 720), world, 2e-3f * off.z, c.name);
            const Ray ray = screenPointToRay(cam, {s.x, s.y}, 1280, 720);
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
    EXPECT_GT(screenPointToRay(cam, {400, 0}, 800, 600).direction.y, 0.5f);
    EXPECT_LT(worldToScreenPoint(cam, {0, 0, -5}, 800, 600).z, 0) << "behind the camera";
    // a viewport in the right half keeps its centre at 3/4 of the width
    cam.viewport = {0.5f, 0, 0.5f, 1};
    // The viewport starts at 400 and is 400 wide, so its centre is 400 + 200 = 600.
    EXPECT_NEAR(worldToScreenPoint(cam, {0, 0, 5}, 800, 600).x, 600, 1e-3f);
}
