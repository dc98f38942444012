// The camera control: defaults read from the reference camera, the weapon's zoom, camera positions'
// lenses with the orthographic projection, and the cameras of a newly loaded scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/world.h"
#include "platform/graphics/camera.h"
#include "platform/render/camera.h"
#include "platform/math/math.h"
#include "shell/cam_control.h"
#include "support/temp_dir.h"

using namespace tarvex;

namespace {

constexpr float kFrame = 1.0f / 60;

// Owns a fresh directory and deletes it with its contents. Tests declare it before the World, so
// the world is destroyed first and the scene files outlast it.
struct TempDir {
    std::filesystem::path dir;
    TempDir() {
        dir = tarvex::test::makeTempDir("cam");
    }
    ~TempDir() { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::string& text) {
        auto p = dir / name;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is handed out.
        std::ofstream(p) << text;
        return p.string();
    }
};

/// A scene with one camera of the given lens and a camera control listing it.
std::string sceneWith(float fov, float near, float far) {
    // std::to_string writes six decimals, so 50 becomes 50.000000, which is still a valid JSON
    // number. The control names its camera by object name, so "Cam" must match in both places.
    return R"({"name": "S", "objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": )" + std::to_string(fov) +
           R"(, "nearClipPlane": )" + std::to_string(near) + R"(, "farClipPlane": )" + std::to_string(far) + R"(}]},
      {"name": "CameraControl", "components": [{"type": "CameraControl", "cameras": ["Cam"]}]}]})";
}

// The clip planes 0.1 and 800 are the defaults the lens test expects to see restored.
Camera* addCamera(World& w, const std::string& name, float fov) {
    Camera* c = w.createObject(name)->addComponent<Camera>();
    c->fieldOfView = fov;
    c->nearClipPlane = 0.1f;
    c->farClipPlane = 800;
    return c;
}

}  // namespace

TEST(CameraControl, DefaultsComeFromTheFirstCameraAndSetFovZeroRestoresThem) {
    World w;
    Camera* a = addCamera(w, "A", 55);
    Camera* b = addCamera(w, "B", 90);
    auto* cc = w.createObject("CC")->addComponent<CameraControl>();
    ASSERT_EQ(CameraControl::current, cc);
    // The camera list is still empty here; the control has found its reference camera by itself on
    // creation.
    EXPECT_FLOAT_EQ(cc->FOV, 55);  // the main camera: the first of equal depth
    cc->cameras = {Ref<Camera>(a), Ref<Camera>(b)};
    w.step(kFrame);
    CameraControl::SetFOV(20);
    w.step(kFrame);
    EXPECT_FLOAT_EQ(a->fieldOfView, 20);
    EXPECT_FLOAT_EQ(b->fieldOfView, 20);
    // Zero means "back to the default", and that is one value for the whole list: B returns to 55,
    // the field of view of A, and not to its own 90.
    CameraControl::SetFOV(0);
    w.step(kFrame);
    EXPECT_FLOAT_EQ(a->fieldOfView, cc->FOV);
    EXPECT_FLOAT_EQ(b->fieldOfView, cc->FOV);
    EXPECT_FLOAT_EQ(CameraControl::DefaultFOV, cc->FOV);
    // The step carries out the destruction, after which the static pointer is cleared and the
    // static setters have nothing to act on.
    w.destroy(&cc->gameObject());
    w.step(kFrame);
    EXPECT_EQ(CameraControl::current, nullptr);
    CameraControl::SetFOV(30);  // nothing without a control
}

TEST(CameraControl, CameraPositionLensesAndTheDefaultsAgain) {
    World w;
    Camera* cam = addCamera(w, "Cam", 60);
    // No camera list is given in this test, so the lens must reach the main camera without one.
    auto* cc = w.createObject("CC")->addComponent<CameraControl>();
    ASSERT_EQ(CameraControl::current, cc);
    EXPECT_FLOAT_EQ(cc->clipFar, 800);

    const CameraLens plan{.useCustom = true, .orthographic = true, .FOV = 35, .size = 12, .clipNear = 1, .clipFar = 90};
    // Its numbers differ from the defaults on purpose: with useCustom off none of them may reach
    // the camera, not even the projection.
    const CameraLens notCustom{.useCustom = false, .orthographic = true, .FOV = 10, .size = 2, .clipNear = 3, .clipFar = 4};
    struct Case {
        const CameraLens* lens;
        bool ortho;
        float fov, size, near, far;
    };
    // Each row with the defaults follows one with the custom lens, so it shows that all five
    // values are put back. A null lens and a lens without useCustom must give the same result.
    const Case cases[] = {
        {&plan, true, 35, 12, 1, 90},
        {nullptr, false, 60, 5, 0.1f, 800},
        {&plan, true, 35, 12, 1, 90},
        {&notCustom, false, 60, 5, 0.1f, 800},
    };
    for (const Case& c : cases) {
        CameraControl::SetCamera(c.lens);
        w.step(kFrame);
        EXPECT_EQ(cam->orthographic, c.ortho);
        EXPECT_FLOAT_EQ(cam->fieldOfView, c.fov);
        EXPECT_FLOAT_EQ(cam->orthographicSize, c.size);
        EXPECT_FLOAT_EQ(cam->nearClipPlane, c.near);
        EXPECT_FLOAT_EQ(cam->farClipPlane, c.far);
    }
    CameraControl::SetProjection(true);
    CameraControl::SetSize(3);
    w.step(kFrame);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3);
    // As with the field of view, 0 restores the default, here 5. The check follows without a frame
    // in between, so the change has to be immediate.
    CameraControl::SetSize(0);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
}

TEST(CameraControl, OrthographicProjectionKeepsTheSizeAtEveryDistance) {
    render::Camera c;
    c.orthographic = true;
    // This is half the visible height. The half width follows from the picture's shape: 5 × 800 /
    // 400 = 10.
    c.orthographicSize = 5;
    c.nearClip = 0.5f;
    c.farClip = 100;
    // 800 × 400 pixels: 5 m half height, 10 m half width, at any depth
    for (float z : {1.0f, 50.0f}) {
        // The camera sits at the origin looking along +z. Screen y grows downwards, so the point 5
        // m up lands on row 0 and the point 10 m to the right on column 800. A perspective camera
        // would move both as z goes from 1 to 50.
        const Vec3 top = render::worldToScreenPoint(c, {0, 5, z}, 800, 400);
        const Vec3 right = render::worldToScreenPoint(c, {10, 0, z}, 800, 400);
        EXPECT_NEAR(top.y, 0, 1e-3) << z;
        EXPECT_NEAR(right.x, 800, 1e-3) << z;
        EXPECT_NEAR(top.z, z, 1e-3) << z;
    }
    // rays through any point run along the view axis
    const Ray r = render::screenPointToRay(c, {100, 100}, 800, 400);
    EXPECT_NEAR(r.direction.z, 1, 1e-5);
    // Pixel 100 of 800 is a quarter of the way from the centre to the left edge's opposite
    // measure: (2 × 100 / 800 − 1) × 10 = −7.5. For the row, (1 − 2 × 100 / 400) × 5 = 2.5.
    EXPECT_NEAR(r.origin.x, -7.5f, 1e-3);
    EXPECT_NEAR(r.origin.y, 2.5f, 1e-3);
}

TEST(CameraControl, AfterASceneLoadTheLiveControlZoomsTheNewScenesCameras) {
    TempDir tmp;
    // The two scenes differ in every lens value, so a value kept from the first scene shows up
    // after the second load.
    World w(WorldOptions{.scenes = {tmp.write("a.json", sceneWith(50, 0.2f, 600)),
                                    tmp.write("b.json", sceneWith(70, 0.3f, 900))}});
    ASSERT_TRUE(w.loadSceneNow(0));
    CameraControl* cc = CameraControl::current;
    ASSERT_NE(cc, nullptr);
    EXPECT_FLOAT_EQ(CameraControl::DefaultFOV, 50);
    CameraControl::SetFOV(20);  // aiming when the load comes
    w.step(kFrame);

    ASSERT_TRUE(w.loadSceneNow(1));
    w.step(kFrame);
    // The control of the first scene outlives the load, and the one that came with the second
    // scene is gone. The survivor must now list the new camera, since the old one went with its
    // scene.
    EXPECT_EQ(CameraControl::current, cc);
    EXPECT_EQ(w.findObjectsOfType<CameraControl>().size(), 1u);
    Camera* cam = w.find("Cam")->getComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    ASSERT_EQ(cc->cameras.size(), 1u);
    EXPECT_EQ(cc->cameras[0].get(), cam);
    // the new scene's lens is the default now, and the old zoom is gone
    EXPECT_FLOAT_EQ(CameraControl::DefaultFOV, 70);
    // Neither the zoom of 20 nor the old default of 50 may be left on the new camera.
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 900);
    CameraControl::SetFOV(25);
    w.step(kFrame);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 25);
    CameraControl::SetFOV(0);
    w.step(kFrame);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70);
    // Destroying the control and stepping clears the static pointer, so the next test starts
    // without one.
    w.destroy(&cc->gameObject());
    w.step(kFrame);
}

TEST(CameraControl, AfterALoadIntoASceneWithoutAControlTheMainCameraIsTaken) {
    TempDir tmp;
    // This scene has a tagged camera but no camera control, so no list comes with it.
    const std::string plain = R"({"name": "P", "objects": [
      {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 40}]}]})";
    World w(WorldOptions{.scenes = {tmp.write("a.json", sceneWith(50, 0.2f, 600)), tmp.write("p.json", plain)}});
    ASSERT_TRUE(w.loadSceneNow(0));
    CameraControl* cc = CameraControl::current;
    ASSERT_NE(cc, nullptr);
    ASSERT_TRUE(w.loadSceneNow(1));
    // The zoom is set straight after the load, with no frame between. The new default must still
    // be the scene's 40 and not the zoomed 10, which the return to 0 checks.
    CameraControl::SetFOV(10);
    w.step(kFrame);
    Camera* cam = w.find("Main")->getComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 10);
    CameraControl::SetFOV(0);
    w.step(kFrame);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_FLOAT_EQ(CameraControl::DefaultFOV, 40);
    w.destroy(&cc->gameObject());
    w.step(kFrame);
}
