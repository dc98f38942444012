// Cases that need a real GL context (run under a virtual display).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/render/range_assets.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_draw.h"
#include "platform/window/window.h"

using namespace tarvex;
using namespace tarvex::render;

namespace {

/// One hidden 320×240 window with renderer and widget drawing for all cases.
class Gl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window::WindowConfig c;
        c.width = 320;
        c.height = 240;
        c.hidden = true;
        auto w = window::Window::create(c);
        ASSERT_TRUE(w) << w.error();
        win = std::move(*w);
        auto r = Renderer::create(*win);
        ASSERT_TRUE(r) << r.error();
        renderer = std::move(*r);
        auto u = UiDraw::create(*win, *renderer);
        ASSERT_TRUE(u) << u.error();
        ui = std::move(*u);
    }
    static void TearDownTestSuite() {
        ui.reset();
        renderer.reset();
        win.reset();
    }

    /// Draws one frame with `draw` and returns the captured image.
    template <class F>
    static TextureData frame(F&& draw, int scale = 1) {
        renderer->requestCapture(scale);
        renderer->beginFrame();
        draw();
        renderer->endFrame();
        win->swap();
        const TextureData* img = renderer->capturedImage();
        return img ? *img : TextureData();
    }
    /// A plain sky of one colour and an unlit box.
    static void plainSkyWithBox(RenderScene& scene, Color sky, Color box, const Mat4& world) {
        scene.sky.gradient = false;
        scene.sky.horizon = sky;
        scene.sky.sunSize = 0;
        scene.sky.cloudCover = 0;
        MeshInstance b;
        b.mesh = renderer->primitive(Primitive::Box);
        Material m;
        m.color = box;
        m.unlit = true;
        b.material = renderer->createMaterial(m);
        b.world = world;
        scene.addInstance(b);
    }
    /// Pixel at (x, y) with y from the top, as the widget layer counts.
    static Color at(const TextureData& img, int x, int yTop) { return img.get(x, img.height - 1 - yTop); }

    static inline std::unique_ptr<window::Window> win;
    static inline std::unique_ptr<Renderer> renderer;
    static inline std::unique_ptr<UiDraw> ui;
};

float luminanceOf(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

MaterialHandle unlit(Renderer& r, Color c) {
    Material m;
    m.color = c;
    m.unlit = true;
    return r.createMaterial(m);
}

}  // namespace

TEST_F(Gl, CaptureIsTheFrameTimesTheScale) {
    for (int scale : {1, 2, 3}) {
        const TextureData img = frame([] { renderer->clear({0, 1, 0, 1}); }, scale);
        ASSERT_EQ(img.width, win->drawableWidth() * scale);
        ASSERT_EQ(img.height, win->drawableHeight() * scale);
        const Color c = img.get(img.width / 2, img.height / 2);
        EXPECT_GT(c.g, 0.99f);
        EXPECT_LT(c.r, 0.01f);
    }
    EXPECT_FALSE(renderer->capturePending());
}

TEST_F(Gl, SceneDrawsOverTheSkyInTheRightPlace) {
    RenderScene scene;
    scene.sky.gradient = false;
    scene.sky.horizon = {0, 0, 1, 1};
    scene.sky.sunSize = 0;
    scene.sky.cloudCover = 0;
    MeshInstance box;
    box.mesh = renderer->primitive(Primitive::Box);
    box.material = unlit(*renderer, {1, 0, 0, 1});
    box.world = trs({1.5f, 1, 5}, {}, {1, 1, 1});  // right of and above the view axis
    scene.addInstance(box);
    Camera cam;
    const TextureData img = frame([&] { renderer->render(scene, cam); });
    const Vec3 s = worldToScreenPoint(cam, {1.5f, 1, 5}, float(img.width), float(img.height));
    const Color hit = at(img, int(s.x), int(s.y));
    EXPECT_GT(hit.r, 0.9f) << "the box where worldToScreenPoint says";
    EXPECT_LT(hit.b, 0.1f);
    const Color sky = at(img, img.width / 4, img.height * 3 / 4);
    EXPECT_GT(sky.b, 0.9f);
    EXPECT_LT(sky.r, 0.1f);
    // a stale material falls back to the default grey instead of failing
    renderer->destroyMaterial(box.material);
    const TextureData img2 = frame([&] { renderer->render(scene, cam); });
    const Color grey = at(img2, int(s.x), int(s.y));
    EXPECT_LT(std::abs(grey.r - grey.b), 0.05f);
}

TEST_F(Gl, SunShadowFallsUnderACasterUnlessShadowsAreOff) {
    RenderScene scene;
    scene.light.direction = {0, -1, 0.0001f};
    scene.light.intensity = 1;
    scene.ambientIntensity = 0.3f;
    Material groundMat;
    groundMat.specular = 0;
    MeshInstance ground;
    ground.mesh = renderer->primitive(Primitive::Plane);
    ground.material = renderer->createMaterial(groundMat);
    ground.world = scaling({20, 1, 20});
    scene.addInstance(ground);
    MeshInstance roof;
    roof.mesh = renderer->primitive(Primitive::Box);
    roof.material = ground.material;
    roof.world = trs({-2, 3, 6}, {}, {2, 0.1f, 2});
    scene.addInstance(roof);
    Camera cam;
    cam.position = {0, 6, 0};
    cam.rotation = quatEuler(50, 0, 0);
    const Vec3 under = worldToScreenPoint(cam, {-2, 0, 6}, 320, 240), open = worldToScreenPoint(cam, {2, 0, 6}, 320, 240);
    for (int q : {1, 3, 4}) {
        renderer->setShadowQuality(q);
        const TextureData img = frame([&] { renderer->render(scene, cam); });
        const float dark = at(img, int(under.x), int(under.y)).g, lit = at(img, int(open.x), int(open.y)).g;
        if (q < 4) EXPECT_LT(dark, lit * 0.6f) << "quality " << q;
        else EXPECT_NEAR(dark, lit, 0.02f) << "shadows off";
    }
    renderer->setShadowQuality(1);
}

TEST_F(Gl, ARenderScaleDrawsTheViewSmallerButFillsTheWholeFrameWithEveryAntiAliasing) {
    RenderScene scene;
    plainSkyWithBox(scene, {0, 0, 1, 1}, {1, 0, 0, 1}, trs({1.5f, 1, 5}, {}, {1, 1, 1}));
    Camera cam;
    const RenderQuality before = renderer->quality();
    for (float scale : {1.0f, 0.5f}) {
        for (int aa : {0, 1, 3}) {
            SCOPED_TRACE(std::to_string(scale) + " aa " + std::to_string(aa));
            RenderQuality q = before;
            q.renderScale = scale;
            q.antiAliasing = aa;
            renderer->setQuality(q);
            EXPECT_FLOAT_EQ(renderer->quality().renderScale, scale);
            EXPECT_EQ(renderer->antiAliasing(), aa);
            const TextureData img = frame([&] {
                renderer->render(scene, cam);
                ui->beginFrame();
                ui->rect({0, 0, 20, 20}, {0, 1, 0, 1});  // widgets at the frame's own size
                ui->endFrame();
            });
            ASSERT_EQ(img.width, win->drawableWidth());
            const Vec3 s = worldToScreenPoint(cam, {1.5f, 1, 5}, float(img.width), float(img.height));
            EXPECT_GT(at(img, int(s.x), int(s.y)).r, 0.9f) << "the box in the same place";
            const Color corner = at(img, img.width - 3, img.height - 3);  // the scaled view reaches the far corner
            EXPECT_GT(corner.b, 0.9f);
            EXPECT_GT(at(img, 10, 10).g, 0.9f);
            EXPECT_LT(at(img, 25, 10).g, 0.1f) << "the widget keeps its size";
        }
    }
    RenderQuality odd = before;
    odd.renderScale = std::nanf("");
    odd.shadowResolution = 1 << 20;
    renderer->setQuality(odd);
    EXPECT_FLOAT_EQ(renderer->quality().renderScale, 1);
    EXPECT_EQ(renderer->quality().shadowResolution, 8192);
    renderer->setQuality(before);
}

TEST_F(Gl, SoftParticlesFadeWhereTheyMeetASurfaceAndOnlyWhenTheQualityAsksForThem) {
    RenderScene scene;
    plainSkyWithBox(scene, {0, 0, 0, 1}, {0, 0, 0, 1}, trs({0, 0, 6}, {}, {20, 20, 1}));  // a wall, its face at 5.5 m
    ParticleStyle puff;
    puff.count = 1;
    puff.lifeMin = puff.lifeMax = 100;
    puff.speedMin = puff.speedMax = 0;
    puff.sizeStart = puff.sizeEnd = 2;
    puff.colorStart = puff.colorEnd = {1, 1, 1, 1};
    Camera cam;
    const RenderQuality before = renderer->quality();
    auto centre = [&](bool soft, float depth, int aa) {
        scene.particles.clear();
        scene.particles.emit(puff, {0, 0, depth}, {0, 0, 1});
        RenderQuality q = before;
        q.softParticles = q.depthTexture = soft;
        q.antiAliasing = aa;
        renderer->setQuality(q);
        const TextureData img = frame([&] { renderer->render(scene, cam); });
        return at(img, img.width / 2, img.height / 2).r;
    };
    for (int aa : {0, 2}) {
        SCOPED_TRACE(aa);
        const float hard = centre(false, 5.45f, aa), touching = centre(true, 5.45f, aa), clear = centre(true, 4.5f, aa);
        EXPECT_GT(hard, 0.5f) << "without soft particles the puff shows in full against the wall";
        EXPECT_LT(touching, hard * 0.5f) << "a puff touching the wall fades into it";
        EXPECT_NEAR(clear, hard, 0.05f) << "a puff a metre off the wall is not faded";
    }
    scene.particles.clear();
    renderer->setQuality(before);
}

TEST_F(Gl, RenderTextureShowsUprightInAWidgetImage) {
    RenderScene scene;
    scene.sky.gradient = false;
    scene.sky.horizon = {0, 0, 0, 1};
    scene.sky.sunSize = 0;
    scene.sky.cloudCover = 0;
    MeshInstance box;
    box.mesh = renderer->primitive(Primitive::Box);
    box.material = unlit(*renderer, {1, 1, 0, 1});
    box.world = trs({0, 1.2f, 5}, {}, {8, 2, 1});  // fills the top part of the view only
    scene.addInstance(box);
    const RenderTextureHandle rt = renderer->createRenderTexture(128, 96, 1);
    ASSERT_TRUE(rt.valid());
    Camera cam;
    const TextureData img = frame([&] {
        renderer->render(scene, cam, rt);
        renderer->clear({0, 0, 0, 1});
        ui->beginFrame();
        ui->image(renderer->renderTextureColor(rt), {0, 0, 320, 240});
        ui->endFrame();
    });
    EXPECT_GT(at(img, 160, 30).g, 0.9f) << "yellow at the top";
    EXPECT_LT(at(img, 160, 210).g, 0.1f) << "dark at the bottom";
    EXPECT_TRUE(renderer->resizeRenderTexture(rt, 64, 64));
    renderer->destroyRenderTexture(rt);
    EXPECT_FALSE(renderer->renderTextureColor(rt).valid());
    EXPECT_EQ(renderer->glTextureName(renderer->renderTextureColor(rt)), 0u);
}

TEST_F(Gl, StaleHandlesAreRefused) {
    const MeshHandle m = renderer->createMesh(makeSphere());
    ASSERT_TRUE(m.valid());
    renderer->destroyMesh(m);
    const MeshHandle again = renderer->createMesh(makeSphere());
    EXPECT_EQ(again.index, m.index);
    EXPECT_NE(again.generation, m.generation);
    renderer->destroyMesh(m);  // stale: the new mesh survives
    MeshData bad = makeBox();
    bad.indices.push_back(9999);
    bad.indices.push_back(0);
    bad.indices.push_back(1);
    EXPECT_FALSE(renderer->createMesh(bad).valid());
    EXPECT_FALSE(renderer->createMesh(MeshData{}).valid());
    EXPECT_FALSE(renderer->createTexture(TextureData{}).valid());
    EXPECT_FALSE(renderer->createRenderTexture(0, 10).valid());
    const MaterialHandle mat = renderer->createMaterial({});
    renderer->destroyMaterial(mat);
    EXPECT_EQ(renderer->material(mat), nullptr);
    renderer->destroyMesh(again);
    renderer->destroyMesh(renderer->primitive(Primitive::Box));  // shared: ignored
    RenderScene scene;
    MeshInstance inst;
    inst.mesh = m;  // stale mesh: skipped when drawing
    scene.addInstance(inst);
    Camera cam;
    frame([&] { renderer->render(scene, cam); });
    EXPECT_EQ(renderer->stats().triangles, 0);
}

TEST_F(Gl, TextInThreeLanguagesMeasuresAndDraws) {
    const char* text = "Патронов Нет! Acabou a Munição";
    const Vec2 one = ui->measureText(text, 24);
    EXPECT_GT(one.x, 250);
    EXPECT_FLOAT_EQ(one.y, 24);
    const Vec2 wrapped = ui->measureText(text, 24, 150);
    EXPECT_GE(wrapped.y, 48) << "wraps onto more lines";
    EXPECT_LE(wrapped.x, 150);
    // Cyrillic and Latin-1 letters have their own glyphs, not the fallback
    EXPECT_NE(ui->measureText("Ж", 24).x, ui->measureText("?", 24).x);
    EXPECT_NE(ui->measureText("ç", 24).x, ui->measureText("?", 24).x);
    const TextureData img = frame([&] {
        renderer->clear({0, 0, 0, 1});
        ui->beginFrame();
        ui->text(text, {0, 100, 320, 40}, {.size = 18, .color = {1, 1, 1, 1}, .align = TextAlign::Center});
        ui->pushClipRect({0, 0, 160, 240});
        ui->rect({100, 10, 120, 20}, {1, 0, 0, 1});  // clipped at x = 160
        ui->popClipRect();
        ui->endFrame();
    });
    int lit = 0, leftHalf = 0;
    for (int y = 100; y < 125; ++y)
        for (int x = 0; x < 320; ++x)
            if (at(img, x, y).g > 0.5f) {
                ++lit;
                if (x < 160) ++leftHalf;
            }
    EXPECT_GT(lit, 300) << "glyphs drawn";
    EXPECT_GT(leftHalf, lit / 4) << "centred";
    EXPECT_LT(leftHalf, lit * 3 / 4) << "centred";
    EXPECT_GT(at(img, 150, 20).r, 0.9f);
    EXPECT_LT(at(img, 170, 20).r, 0.1f) << "clipped";
}

TEST_F(Gl, OutlinedTextReadsOverWhitePaperAndRingsAreHollow) {
    // light grey text over white: without a rim it is barely there; with one its glyphs are edged
    // in dark pixels. A rim-only rounded rectangle is a ring: its middle shows what is behind.
    auto draw = [&](Color outline) {
        return frame([&] {
            renderer->clear({1, 1, 1, 1});
            ui->beginFrame();
            ui->text("Miss! Bullseye! +5", {0, 100, 320, 40},
                     {.size = 24, .color = {0.69f, 0.69f, 0.69f, 0.72f}, .align = TextAlign::Center, .outline = outline});
            ui->rectOutline({148, 20, 24, 24}, {0, 0, 0, 1}, 3, 12);
            ui->endFrame();
        });
    };
    auto darkPixels = [&](const TextureData& img) {
        int n = 0;
        for (int y = 95; y < 145; ++y)
            for (int x = 0; x < 320; ++x)
                if (luminanceOf(at(img, x, y)) < 0.3f) ++n;
        return n;
    };
    const TextureData plain = draw({0, 0, 0, 0}), rimmed = draw({0, 0, 0, 0.9f});
    EXPECT_EQ(darkPixels(plain), 0);
    EXPECT_GT(darkPixels(rimmed), 300);
    EXPECT_LT(luminanceOf(at(rimmed, 149, 32)), 0.3f) << "the ring's edge";
    EXPECT_GT(luminanceOf(at(rimmed, 160, 32)), 0.9f) << "the ring's hollow middle";
}

TEST_F(Gl, TargetFacesHideTheirBoardsAtLaneDistanceBehindTheSights) {
    // A zoomed view of each target at its lane distance: the face must look the same with and
    // without the board and posts behind it (any difference is the board fighting through).
    std::vector<std::string> problems;
    RangeAssets assets(*renderer, MaterialLibrary::load(TARVEX_ASSETS_DIR "/render/materials.json", problems));
    EXPECT_TRUE(problems.empty());
    struct Case {
        const char* name;
        Model model;
        MaterialHandle face;
        float centreY, height;  ///< of the face, metres
        float distance;         ///< metres
    };
    const Case cases[] = {
        {"paper bullseye, lane 1", assets.paperTarget(), assets.material("paperTarget"), 1.3f, 0.5f, 10},
        {"paper bullseye, lane 2", assets.paperTarget(), assets.material("paperTarget"), 1.3f, 0.5f, 30},
        {"NATO silhouette, lane 3", assets.natoTarget(), assets.material("nato"), 0.7f, 1.0f, 100},
        {"IPSC silhouette", assets.ipscTarget(), assets.material("ipsc"), 0.85f, 1.0f, 25},
    };
    renderer->setShadowQuality(4);  // the board's shadow is not what is looked for
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model faceOnly, faceFirst;  // the face must win whatever the order the parts are drawn in
        for (const ModelPart& p : c.model.parts)
            if (p.material == c.face) faceOnly.parts.push_back(p);
        ASSERT_FALSE(faceOnly.parts.empty());
        faceFirst = faceOnly;
        for (const ModelPart& p : c.model.parts)
            if (p.material != c.face) faceFirst.parts.push_back(p);
        Camera cam;  // the eye of a standing shooter, looking at the face through a zoomed sight
        cam.position = {0, 1.72f, -c.distance};
        cam.rotation = quatLookRotation(Vec3{0, c.centreY, 0} - cam.position);
        cam.fieldOfView = 2 * std::atan(0.6f * c.height / c.distance) * 57.29578f;
        auto shot = [&](const Model& m) {
            RenderScene scene;
            addModel(scene, m, Mat4{});
            return frame([&] { renderer->render(scene, cam); });
        };
        const TextureData face = shot(faceOnly);
        const Vec3 mid = worldToScreenPoint(cam, {0, c.centreY, 0}, float(face.width), float(face.height));
        for (const Model* m : {static_cast<const Model*>(&c.model), static_cast<const Model*>(&faceFirst)}) {
        const TextureData whole = shot(*m);
        const std::string file = std::string("target_view_") + std::to_string(int(c.distance)) + "m_" +
                                 std::to_string(&c - cases) + (m == &faceFirst ? "_face_first" : "") + ".png";
        writePng(whole, file);
        // the middle of the face: a band around its centre, away from its edges
        const int half = int(0.3f * float(whole.height) * 0.5f);
        int differing = 0, looked = 0;
        for (int y = int(mid.y) - half; y <= int(mid.y) + half; ++y)
            for (int x = int(mid.x) - half / 3; x <= int(mid.x) + half / 3; ++x) {
                const Color a = at(whole, x, y), b = at(face, x, y);
                ++looked;
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.02f) ++differing;
            }
        EXPECT_EQ(differing, 0) << "of " << looked << " pixels; see " << file;
        }
        // a mark laid 5 mm in front of the face (as impact marks are) stays in front of the pulled face
        Material markMat;
        markMat.color = {1, 0, 1, 1};
        markMat.unlit = true;
        markMat.depthPull = 8;
        RenderScene scene;
        addModel(scene, c.model, Mat4{});
        MeshInstance mark;
        mark.mesh = renderer->primitive(Primitive::Quad);
        mark.material = renderer->createMaterial(markMat);
        const float side = c.height * 0.1f;
        mark.world = trs({0, c.centreY, -0.005f - (c.face == assets.material("paperTarget") ? 0.0045f : 0.0f)},
                         {}, {side, side, 1});
        scene.addInstance(mark);
        const TextureData marked = frame([&] { renderer->render(scene, cam); });
        const Color m = at(marked, int(mid.x), int(mid.y));
        EXPECT_GT(m.r, 0.9f) << "the mark is hidden";
        EXPECT_LT(m.g, 0.1f) << "the mark is hidden";
    }
    renderer->setShadowQuality(1);
}
