// What the sky switch's settings and the quality do to a world drawn in a real window: the sky of a
// named environment, flat and three-colour ambient light, and a quality change on the next frame.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics_system.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"
#include "scripting/render_settings.h"
#include "text/settings_control.h"

using namespace tarvex;

namespace {

constexpr float kFrame = 1.0f / 60;

/// A hidden window with a world that draws a lit ground plane under the scene's sky, with a
/// settings controller.
struct SkyWorld {
    std::unique_ptr<window::Window> win;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<World> w;

    SkyWorld() {
        window::WindowConfig c;
        c.width = 320;
        c.height = 240;
        c.hidden = true;
        auto made = window::Window::create(c);
        if (!made) {
            ADD_FAILURE() << made.error();
            return;
        }
        win = std::move(*made);
        auto r = render::Renderer::create(*win);
        if (!r) {
            ADD_FAILURE() << r.error();
            return;
        }
        renderer = std::move(*r);
        RenderSettings::Reset();
        w = std::make_unique<World>(WorldOptions{.headless = false});
        w->input().setScreenSize({320, 240});
        w->system<GraphicsSystem>().attach(*win, *renderer, nullptr);
        GameObject* env = w->createObject("Environment");
        auto* e = env->addComponent<Environment>();
        e->skyHorizon = e->skyZenith = {0, 0, 1, 1};
        e->cloudCover = 0;
        GameObject* night = w->createObject("NightSky");
        auto* n = night->addComponent<Environment>();
        n->skyHorizon = n->skyZenith = {1, 0, 1, 1};
        n->cloudCover = 0;
        n->ambientSky = n->ambientGround = {0, 0, 0, 1};
        GameObject* sun = w->createObject("Sun");
        sun->addComponent<Light>()->intensity = 0;  // the ground shows the ambient light alone
        GameObject* ground = w->createObject("Ground");
        auto* m = ground->addComponent<MeshRenderer>();
        m->mesh = "plane";
        m->size = {200, 1, 200};
        GameObject* cam = w->createObject("Camera");
        cam->tag = "MainCamera";
        cam->addComponent<Camera>();
        cam->transform().setPosition({0, 2, 0});
        cam->transform().setEulerAngles({10, 0, 0});
        w->createObject("Settings")->addComponent<SettingsControl>();
        w->step(kFrame);
    }
    ~SkyWorld() {
        w.reset();
        RenderSettings::Reset();
    }
    /// Draws a frame and returns the pixel at (x, y from the top).
    render::TextureData frame() {
        renderer->requestCapture(1);
        w->step(kFrame);
        const render::TextureData* img = renderer->capturedImage();
        return img ? *img : render::TextureData();
    }
    static Color at(const render::TextureData& img, int x, int yTop) { return img.get(x, img.height - 1 - yTop); }
};

}  // namespace

TEST(SkyWindow, TheSkySwitchShowsANamedSkyAndItsAmbientLightAndFlatOrThreeColourLight) {
    SkyWorld s;
    ASSERT_TRUE(s.w && SettingsControl::instance);
    auto sky = [](const render::TextureData& img) { return SkyWorld::at(img, 160, 10); };
    auto ground = [](const render::TextureData& img) { return SkyWorld::at(img, 160, 230); };

    const render::TextureData day = s.frame();
    ASSERT_GT(day.width, 0);
    EXPECT_GT(sky(day).b, 0.9f);
    EXPECT_LT(sky(day).r, 0.1f);
    const float dayGround = ground(day).g;
    EXPECT_GT(dayGround, 0.1f) << "the scene's ambient light reaches the ground";

    // the sky switch names the night sky: its colours and its (black) ambient light
    RenderSettings::skybox = "NightSky";
    RenderSettings::ambientMode = AmbientMode::Skybox;
    RenderSettings::changed();
    const render::TextureData night = s.frame();
    EXPECT_GT(sky(night).r, 0.9f);
    EXPECT_GT(sky(night).b, 0.9f);
    EXPECT_LT(ground(night).g, dayGround * 0.2f);

    // flat red light
    RenderSettings::ambientMode = AmbientMode::Flat;
    RenderSettings::ambientLight = {0.8f, 0, 0, 1};
    RenderSettings::changed();
    const Color red = ground(s.frame());
    EXPECT_GT(red.r, 0.3f);
    EXPECT_LT(red.g, 0.05f);

    // three colours: the ground faces up and takes the colour from above
    RenderSettings::ambientMode = AmbientMode::Trilight;
    RenderSettings::ambientSkyColor = {0, 0.8f, 0, 1};
    RenderSettings::ambientGroundColor = {0.8f, 0, 0, 1};
    RenderSettings::changed();
    const Color green = ground(s.frame());
    EXPECT_GT(green.g, 0.3f);
    EXPECT_LT(green.r, green.g * 0.5f);

    // an unknown sky keeps the scene's
    RenderSettings::skybox = "NoSuchSky";
    RenderSettings::ambientMode = AmbientMode::Skybox;
    RenderSettings::changed();
    const render::TextureData back = s.frame();
    EXPECT_GT(sky(back).b, 0.9f);
    EXPECT_LT(sky(back).r, 0.1f);
    EXPECT_NEAR(ground(back).g, dayGround, 0.03f);
}

TEST(SkyWindow, AQualityChosenOnTheSettingsReachesTheRendererOnTheNextFrame) {
    SkyWorld s;
    ASSERT_TRUE(s.w && SettingsControl::instance);
    SettingsControl* sc = SettingsControl::instance;
    sc->currentPipeLine = "Range";
    sc->setShadowQuality(4);
    sc->setAntiAliasing(3);
    EXPECT_EQ(s.renderer->quality(), SettingsControl::renderQuality);
    EXPECT_EQ(s.renderer->quality().shadows, render::ShadowMode::None);
    EXPECT_FLOAT_EQ(s.renderer->quality().renderScale, 0.75f);
    EXPECT_EQ(s.renderer->antiAliasing(), 3);
    const render::TextureData img = s.frame();
    EXPECT_EQ(img.width, s.win->drawableWidth());
    EXPECT_GT(SkyWorld::at(img, 319, 0).b, 0.9f);  // the scaled view still fills the frame
    sc->setShadowQuality(0);
    EXPECT_EQ(s.renderer->quality().shadowResolution, 4096);
    EXPECT_EQ(s.renderer->quality().anisotropicFiltering, render::AnisotropicMode::Forced);
    // vertical sync reaches the window on desktops and on phones alike (where the driver lets the
    // swap interval be set at all: a virtual display's may not)
    const bool swapControl = s.win->setVSync(true) && s.win->setVSync(false);
    for (bool phone : {false, true}) {
        if (!swapControl) break;
        SettingsControl::android = phone;
        for (bool on : {true, false}) {
            sc->setVSync(on);
            EXPECT_EQ(s.win->vsync(), on) << (phone ? "phone" : "desktop");
        }
    }
    SettingsControl::android = false;
}
