// Cases that need a real GL context (run under a virtual display).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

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
    // The window comes first because the renderer is created on it, and the widget layer needs
    // both. A failed ASSERT_TRUE returns from this function at once, so the pointers after the
    // failing step stay null.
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
    // Releases in the reverse order of creation, so the widget layer goes while its renderer and
    // window still exist, and the renderer while its window does. Leaving this to static
    // destruction would put it at program exit.
    static void TearDownTestSuite() {
        ui.reset();
        renderer.reset();
        win.reset();
    }

    /// Draws one frame with `draw` and returns the captured image.
    template <class F>
    static TextureData frame(F&& draw, int scale = 1) {
        // The capture is asked for before the frame begins and read only after the swap. The image
        // is returned by value, so a case can keep the pictures of several frames and compare
        // them; a null capture becomes a default TextureData.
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
        // With the gradient, sun and clouds off the background is one flat colour, so a single
        // sampled pixel is enough to tell sky from box.
        scene.sky.gradient = false;
        scene.sky.horizon = sky;
        scene.sky.sunSize = 0;
        scene.sky.cloudCover = 0;
        MeshInstance b;
        b.mesh = renderer->primitive(Primitive::Box);
        Material m;
        m.color = box;
        // Unlit keeps the box at its own colour whatever the scene's light, which lets callers
        // test channels against fixed limits such as 0.9.
        m.unlit = true;
        b.material = renderer->createMaterial(m);
        b.world = world;
        scene.addInstance(b);
    }
    /// Pixel at (x, y) with y from the top, as the widget layer counts.
    static Color at(const TextureData& img, int x, int yTop) { return img.get(x, img.height - 1 - yTop); }

    // Shared by the whole suite, so renderer settings carry over from one case to the next. Cases
    // that change the quality or shadow level therefore set it again before they end.
    static inline std::unique_ptr<window::Window> win;
    static inline std::unique_ptr<Renderer> renderer;
    static inline std::unique_ptr<UiDraw> ui;
};

// The weights add up to 1, so a grey keeps its own value: white gives 1, and pure green gives
// 0.59.
float luminanceOf(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Makes a new material on the renderer at each call and hands back its handle; a case that wants
// it gone early destroys it itself.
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
        // Measured against the drawable size, which can differ from the window size asked for on
        // high-density displays. A drawable 320 wide at scale 3 must give 960. ASSERT is used
        // because the pixel read below depends on the size.
        ASSERT_EQ(img.width, win->drawableWidth() * scale);
        ASSERT_EQ(img.height, win->drawableHeight() * scale);
        const Color c = img.get(img.width / 2, img.height / 2);
        EXPECT_GT(c.g, 0.99f);
        EXPECT_LT(c.r, 0.01f);
    }
    // One request serves one frame: after the last captured frame nothing may still be waiting.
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
    // Projecting with the captured image's size gives coordinates in that image's own pixels, so
    // the drawn position is checked against the camera maths and not against a fixed number.
    const Vec3 s = worldToScreenPoint(cam, {1.5f, 1, 5}, float(img.width), float(img.height));
    const Color hit = at(img, int(s.x), int(s.y));
    EXPECT_GT(hit.r, 0.9f) << "the box where worldToScreenPoint says";
    EXPECT_LT(hit.b, 0.1f);
    // The box is up and to the right, so this samples the opposite quarter, a fourth of the way
    // across and three fourths down: (80, 180) in a 320 by 240 image.
    const Color sky = at(img, img.width / 4, img.height * 3 / 4);
    EXPECT_GT(sky.b, 0.9f);
    EXPECT_LT(sky.r, 0.1f);
    // a stale material falls back to the default grey instead of failing
    renderer->destroyMaterial(box.material);
    // The scene is left as it was, so its instance still carries the destroyed handle when it is
    // drawn again.
    const TextureData img2 = frame([&] { renderer->render(scene, cam); });
    const Color grey = at(img2, int(s.x), int(s.y));
    // Red minus blue was near 1 for the red box and would be near -1 for bare sky. A gap under
    // 0.05 thus shows both that the old colour is gone and that the box is still drawn.
    EXPECT_LT(std::abs(grey.r - grey.b), 0.05f);
}

TEST_F(Gl, SunShadowFallsUnderACasterUnlessShadowsAreOff) {
    RenderScene scene;
    // Almost straight down: over the roof's 3 m of height the shadow shifts by only 0.3 mm, so it
    // lies right beneath the caster.
    scene.light.direction = {0, -1, 0.0001f};
    scene.light.intensity = 1;
    scene.ambientIntensity = 0.3f;
    Material groundMat;
    // Without a highlight the ground's brightness does not depend on the viewing angle, so the two
    // samples can be compared.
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
    cam.rotation = Quat::euler(50, 0, 0);
    // The points mirror each other about the camera's plane and differ only in being roofed. The
    // roof covers x from -3 to -1 and z from 5 to 7. The line from the eye to the shaded point
    // passes height 3 at z = 3, in front of the roof, so the ground under it is visible.
    const Vec3 under = worldToScreenPoint(cam, {-2, 0, 6}, 320, 240), open = worldToScreenPoint(cam, {2, 0, 6}, 320, 240);
    for (int q : {1, 3, 4}) {
        renderer->setShadowQuality(q);
        const TextureData img = frame([&] { renderer->render(scene, cam); });
        const float dark = at(img, int(under.x), int(under.y)).g, lit = at(img, int(open.x), int(open.y)).g;
        // Shade is judged relative to the lit sample because the ambient light of 0.3 keeps
        // shadowed ground from going black. At level 4 the same two points must match.
        if (q < 4) EXPECT_LT(dark, lit * 0.6f) << "quality " << q;
        else EXPECT_NEAR(dark, lit, 0.02f) << "shadows off";
    }
    renderer->setShadowQuality(1);
}

TEST_F(Gl, ARenderScaleDrawsTheViewSmallerButFillsTheWholeFrameWithEveryAntiAliasing) {
    RenderScene scene;
    plainSkyWithBox(scene, {0, 0, 1, 1}, {1, 0, 0, 1}, trs({1.5f, 1, 5}, {}, {1, 1, 1}));
    Camera cam;
    // Kept to build each variant from the same starting point and to put the shared renderer back
    // at the end.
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
                // The scene goes first and the widgets over it, since the widget must cover the
                // sky at the top left corner.
                renderer->render(scene, cam);
                ui->beginFrame();
                ui->rect({0, 0, 20, 20}, {0, 1, 0, 1});  // widgets at the frame's own size
                ui->endFrame();
            });
            ASSERT_EQ(img.width, win->drawableWidth());
            const Vec3 s = worldToScreenPoint(cam, {1.5f, 1, 5}, float(img.width), float(img.height));
            EXPECT_GT(at(img, int(s.x), int(s.y)).r, 0.9f) << "the box in the same place";
            // Three pixels from the bottom right. A half-scale view that was not stretched would
            // cover only 160 by 120 of a 320 by 240 frame and leave this pixel without the sky's
            // blue.
            const Color corner = at(img, img.width - 3, img.height - 3);  // the scaled view reaches the far corner
            EXPECT_GT(corner.b, 0.9f);
            EXPECT_GT(at(img, 10, 10).g, 0.9f);
            // The widget is 20 pixels wide, so x = 10 is inside and x = 25 outside. Had it been
            // drawn into a half-size view and stretched, it would reach x = 40 and turn this pixel
            // green.
            EXPECT_LT(at(img, 25, 10).g, 0.1f) << "the widget keeps its size";
        }
    }
    RenderQuality odd = before;
    // Ordered comparisons with NaN are false, so a plain range check can let it through; the
    // setter must turn it into 1. The shadow size of 1048576 must be cut to 8192.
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
    // One particle with equal minimum and maximum values leaves nothing to chance, and equal start
    // and end values make its age irrelevant. The life of 100 keeps it present in the frame drawn
    // right after it is emitted.
    puff.count = 1;
    puff.lifeMin = puff.lifeMax = 100;
    puff.speedMin = puff.speedMax = 0;
    puff.sizeStart = puff.sizeEnd = 2;
    puff.colorStart = puff.colorEnd = {1, 1, 1, 1};
    Camera cam;
    const RenderQuality before = renderer->quality();
    auto centre = [&](bool soft, float depth, int aa) {
        // The old puff has to go first, or puffs from earlier calls would add up at the centre
        // pixel. Wall and sky are both black, so the red value returned comes from the puff alone.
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
        // The first two puffs stand 0.05 m in front of the wall's face, the third a full metre.
        // Both soft results are judged against the hard one, which is why that one must itself be
        // clearly visible.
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
    // The box spans heights 0.2 to 2.2, wholly above the view axis. A picture shown upside down
    // would put the yellow at row 210 and fail both pixel checks.
    box.world = trs({0, 1.2f, 5}, {}, {8, 2, 1});  // fills the top part of the view only
    scene.addInstance(box);
    // 128 by 96 has the same 4:3 shape as the 320 by 240 widget, so the picture is enlarged
    // without being distorted.
    const RenderTextureHandle rt = renderer->createRenderTexture(128, 96, 1);
    ASSERT_TRUE(rt.valid());
    Camera cam;
    const TextureData img = frame([&] {
        // The view goes into the render texture before the frame is cleared. The clear then
        // blackens the frame itself, so the yellow found later can only have come through the
        // widget image.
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
    // Once the target is destroyed its old handle must give an invalid colour texture, and that in
    // turn the name 0, which in GL means no texture.
    EXPECT_FALSE(renderer->renderTextureColor(rt).valid());
    EXPECT_EQ(renderer->glTextureName(renderer->renderTextureColor(rt)), 0u);
}

TEST_F(Gl, StaleHandlesAreRefused) {
    const MeshHandle m = renderer->createMesh(makeSphere());
    ASSERT_TRUE(m.valid());
    renderer->destroyMesh(m);
    const MeshHandle again = renderer->createMesh(makeSphere());
    // The freed slot is used again at once, so the index alone cannot tell the two meshes apart;
    // the changed generation is what marks the first handle as stale.
    EXPECT_EQ(again.index, m.index);
    EXPECT_NE(again.generation, m.generation);
    renderer->destroyMesh(m);  // stale: the new mesh survives
    MeshData bad = makeBox();
    // Three indices add one whole triangle, so the refusal comes from 9999 lying beyond the box's
    // vertices and not from a leftover index.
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
    // The stale instance is the only one in the scene, so any triangle counted here would mean it
    // had been drawn.
    EXPECT_EQ(renderer->stats().triangles, 0);
}

TEST_F(Gl, TextInThreeLanguagesMeasuresAndDraws) {
    const char* text = "Патронов Нет! Acabou a Munição";
    const Vec2 one = ui->measureText(text, 24);
    EXPECT_GT(one.x, 250);
    // One line is exactly as tall as the text size. Wrapping at 150 pixels must therefore give at
    // least two lines, 2 x 24 = 48.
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
        // The red bar runs from x = 100 to 220 and the clip ends at 160. Of the two later samples,
        // 150 is inside both, while 170 is inside the bar but outside the clip.
        ui->pushClipRect({0, 0, 160, 240});
        ui->rect({100, 10, 120, 20}, {1, 0, 0, 1});  // clipped at x = 160
        ui->popClipRect();
        ui->endFrame();
    });
    // Counts bright pixels in rows 100 to 124, well below the red bar. With 400 lit pixels the
    // left half must hold between 100 and 300, which allows for letters of uneven weight.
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
        // Only the outline colour differs between calls, so a change in the count of dark pixels
        // comes from the rim.
        return frame([&] {
            renderer->clear({1, 1, 1, 1});
            ui->beginFrame();
            ui->text("Miss! Bullseye! +5", {0, 100, 320, 40},
                     {.size = 24, .color = {0.69f, 0.69f, 0.69f, 0.72f}, .align = TextAlign::Center, .outline = outline});
            // The ring covers x 148 to 172 and y 20 to 44. The sample at (149, 32) falls in its 3
            // pixel edge, and (160, 32) is its exact centre.
            ui->rectOutline({148, 20, 24, 24}, {0, 0, 0, 1}, 3, 12);
            ui->endFrame();
        });
    };
    // The rows reach 5 pixels beyond the text box on either side to take in the rim, and start
    // well below the ring so that its black edge is not counted.
    auto darkPixels = [&](const TextureData& img) {
        int n = 0;
        for (int y = 95; y < 145; ++y)
            for (int x = 0; x < 320; ++x)
                if (luminanceOf(at(img, x, y)) < 0.3f) ++n;
        return n;
    };
    const TextureData plain = draw({0, 0, 0, 0}), rimmed = draw({0, 0, 0, 0.9f});
    // The grey blended over white comes to 0.69 x 0.72 + 0.28, about 0.78, far above the limit of
    // 0.3. Without an outline no pixel may count as dark.
    EXPECT_EQ(darkPixels(plain), 0);
    EXPECT_GT(darkPixels(rimmed), 300);
    EXPECT_LT(luminanceOf(at(rimmed, 149, 32)), 0.3f) << "the ring's edge";
    EXPECT_GT(luminanceOf(at(rimmed, 160, 32)), 0.9f) << "the ring's hollow middle";
}

TEST_F(Gl, TargetFacesHideTheirBoardsAtLaneDistanceBehindTheSights) {
    // A zoomed view of each target at its lane distance: the face must look the same with and
    // without the board and posts behind it (any difference is the board fighting through).
    std::vector<std::string> problems;
    // The loader reports trouble through the list instead of the return value, so the list is
    // checked before the materials are relied on.
    RangeAssets assets(*renderer, MaterialLibrary::load(TARVEX_ASSETS_DIR "/render/materials.json", problems));
    EXPECT_TRUE(problems.empty());
    struct Case {
        const char* name;
        Model model;
        // Also tells the face from the other parts: a model part belongs to the face when its
        // material handle equals this one.
        MaterialHandle face;
        float centreY, height;  ///< of the face at its own size, metres
        float distance;         ///< metres
        // To keep the centre in place the model is moved by centreY x (1 - scale). For the paper
        // target at scale 2 that is -1.3, and the centre lands at 2 x 1.3 - 1.3 = 1.3 again.
        float scale = 1;        ///< the model's size, grown about the face's centre
    };
    const Case cases[] = {
        {"paper bullseye, indoor range level 1", assets.paperTarget(), assets.material("paperTarget"), 1.3f, 0.5f, 10},
        {"paper bullseye, indoor range level 5", assets.paperTarget(), assets.material("paperTarget"), 1.3f, 0.5f, 30},
        {"paper bullseye, indoor range level 7", assets.paperTarget(), assets.material("paperTarget"), 1.3f, 0.5f, 50},
        {"paper bullseye at twice its size, indoor range level 11", assets.paperTarget(),
         assets.material("paperTarget"), 1.3f, 0.5f, 100, 2},
        {"NATO silhouette, targets range level 6", assets.natoTarget(), assets.material("nato"), 0.7f, 1.0f, 100},
        {"NATO silhouette, the farthest of desert range level 5", assets.natoTarget(), assets.material("nato"), 0.7f,
         1.0f, 500},
        {"IPSC silhouette", assets.ipscTarget(), assets.material("ipsc"), 0.85f, 1.0f, 25},
    };
    renderer->setShadowQuality(4);  // the board's shadow is not what is looked for
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model faceOnly, faceFirst;  // the face must win whatever the order the parts are drawn in
        for (const ModelPart& p : c.model.parts)
            if (p.material == c.face) faceOnly.parts.push_back(p);
        // Without this check a face handle that matches no part would make the reference picture
        // an empty scene, and the comparison would say nothing about the face.
        ASSERT_FALSE(faceOnly.parts.empty());
        faceFirst = faceOnly;
        for (const ModelPart& p : c.model.parts)
            if (p.material != c.face) faceFirst.parts.push_back(p);
        // a larger face stands with its centre where the smaller one's is
        const Mat4 place = trs({0, c.centreY * (1 - c.scale), 0}, {}, {c.scale, c.scale, c.scale});
        Camera cam;  // the eye of a standing shooter, looking at the face through a zoomed sight
        cam.position = {0, 1.72f, -c.distance};
        cam.rotation = Quat::lookRotation(Vec3{0, c.centreY, 0} - cam.position);
        // The view spans 1.2 times the face's height at the target, whatever the distance. For 0.5
        // m at 10 m the tangent is 0.03, giving about 3.4 degrees; the last factor turns radians
        // into degrees.
        cam.fieldOfView = 2 * std::atan(0.6f * c.height * c.scale / c.distance) * 57.29578f;
        // Uses the same camera and placement for each model passed in, so two shots can differ
        // only through their parts.
        auto shot = [&](const Model& m) {
            RenderScene scene;
            addModel(scene, m, place);
            return frame([&] { renderer->render(scene, cam); });
        };
        const TextureData face = shot(faceOnly);
        const Vec3 mid = worldToScreenPoint(cam, {0, c.centreY, 0}, float(face.width), float(face.height));
        // Compares the model in its own part order and with the face moved to the front, each
        // against the face-only picture. The casts give both pointers one type, as faceFirst is
        // not const.
        for (const Model* m : {static_cast<const Model*>(&c.model), static_cast<const Model*>(&faceFirst)}) {
        const TextureData whole = shot(*m);
        // The case number keeps apart targets that share a distance, such as the two at 100 m. The
        // picture is written before the comparison, so it is there to look at when the check
        // fails.
        const std::string file = std::string("target_view_") + std::to_string(int(c.distance)) + "m_" +
                                 std::to_string(&c - cases) + (m == &faceFirst ? "_face_first" : "") + ".png";
        writePng(whole, file);
        // the middle of the face: a band around its centre, away from its edges
        const int half = int(0.3f * float(whole.height) * 0.5f);
        // For a 240 pixel high image the band reaches 36 rows and 12 columns each way from the
        // centre, 73 x 25 = 1825 pixels.
        int differing = 0, looked = 0;
        for (int y = int(mid.y) - half; y <= int(mid.y) + half; ++y)
            for (int x = int(mid.x) - half / 3; x <= int(mid.x) + half / 3; ++x) {
                const Color a = at(whole, x, y), b = at(face, x, y);
                ++looked;
                // The three channel differences are added before the test, so 0.02 is the
                // allowance for the whole pixel, about 5 steps out of 255.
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
        addModel(scene, c.model, place);
        MeshInstance mark;
        mark.mesh = renderer->primitive(Primitive::Quad);
        mark.material = renderer->createMaterial(markMat);
        const float side = c.height * c.scale * 0.1f;
        // The eye is on the negative z side, so a smaller z is nearer to it. The paper face gets a
        // further 4.5 mm times the scale: at scale 2 the mark sits at -0.014, while on the other
        // faces it sits at -0.005.
        mark.world = trs({0, c.centreY, -0.005f - (c.face == assets.material("paperTarget") ? 0.0045f * c.scale : 0.0f)},
                         {}, {side, side, 1});
        scene.addInstance(mark);
        const TextureData marked = frame([&] { renderer->render(scene, cam); });
        // The centre found for the face-only picture still holds, because camera and frame size
        // have not changed.
        const Color m = at(marked, int(mid.x), int(mid.y));
        EXPECT_GT(m.r, 0.9f) << "the mark is hidden";
        EXPECT_LT(m.g, 0.1f) << "the mark is hidden";
    }
    renderer->setShadowQuality(1);
}

namespace {

/// Sun straight down on a wide grey ground, seen from a standing eye looking down the range.
struct ShadowRange {
    RenderScene scene;
    MaterialHandle grey;
    // Runs in step with ids: entry i in both is the same roof. The ground is in neither list, so
    // it stays in the scene when the casters are renewed.
    std::vector<MeshInstance> casters;
    std::vector<InstanceId> ids;
    Camera cam;

    explicit ShadowRange(Renderer& r) {
        scene.light.direction = {0, -1, 0.0001f};
        scene.light.intensity = 1;
        scene.ambientIntensity = 0.3f;
        Material m;
        m.specular = 0;
        grey = r.createMaterial(m);
        MeshInstance ground;
        ground.mesh = r.primitive(Primitive::Plane);
        ground.material = grey;
        ground.world = trs({0, 0, 100}, {}, {400, 1, 400});
        scene.addInstance(ground);
        cam.position = {0, 3, 0};
        cam.rotation = Quat::euler(12, 0, 0);
        // Reaches past the farthest roof used, at 160 m, so ground beyond the shadow distance is
        // still drawn and can be sampled.
        cam.farClip = 300;
    }
    /// A flat roof `side` metres square, 1.5 m over the ground at (x, z).
    void addRoof(Renderer& r, float x, float z, float side) {
        MeshInstance roof;
        roof.mesh = r.primitive(Primitive::Box);
        roof.material = grey;
        roof.world = trs({x, 1.5f, z}, {}, {side, 0.1f, side});
        casters.push_back(roof);
        ids.push_back(scene.addInstance(roof));
    }
    /// Takes the casters out and puts the same ones back: new ids, so none of them is still.
    void renewCasters() {
        // The old instances leave before the copies enter, so no roof is in the scene twice. The
        // copies carry any position set by moveCaster.
        for (InstanceId id : ids) scene.removeInstance(id);
        ids.clear();
        for (const MeshInstance& c : casters) ids.push_back(scene.addInstance(c));
    }
    void moveCaster(std::size_t i, Vec3 position) {
        // Rebuilds the roof with a side of 2, so it suits roofs added at that size. The copy in
        // casters is updated along with the live instance, or renewCasters would put the roof back
        // at its old place.
        casters[i].world = trs(position, {}, {2, 0.1f, 2});
        scene.instance(ids[i])->world = casters[i].world;
    }
};

RenderQuality shadowQualityWithCascades(int cascades) {
    // Starts from default settings, not the renderer's current ones, so calls differ only in the
    // cascade count.
    RenderQuality q;
    q.shadows = ShadowMode::Soft;
    q.shadowCascades = cascades;
    q.shadowResolution = 2048;
    q.shadowDistance = 100;
    q.antiAliasing = 0;
    return q;
}

}  // namespace

TEST_F(Gl, ShadowsFallNearAndFarWithEveryCascadeCountAndEndAtTheShadowDistance) {
    ShadowRange range(*renderer);
    struct Roof {
        float z, side;
        bool shadowed;  ///< within the shadow distance
    };
    const Roof roofs[] = {{5, 1.5f, true}, {18, 4, true}, {45, 8, true}, {80, 14, true}, {160, 24, false}};
    // Each roof is centred one side length left of the axis. The 4 m roof at z = 18 shades x from
    // -6 to -2, and the open sample at x = 4 is well clear of it.
    for (const Roof& f : roofs) range.addRoof(*renderer, -f.side, f.z, f.side);
    for (int cascades : {1, 2, 4}) {
        renderer->setQuality(shadowQualityWithCascades(cascades));
        const TextureData img = frame([&] { renderer->render(range.scene, range.cam); });
        for (const Roof& f : roofs) {
            // The eye is 3 m up and the roofs 1.5 m, so the line of sight passes roof height
            // halfway to the sample. For z = 18 that is z = 9, while the roof begins at 16 and
            // does not hide its own shadow.
            const Vec3 under = worldToScreenPoint(range.cam, {-f.side, 0, f.z}, float(img.width), float(img.height));
            const Vec3 open = worldToScreenPoint(range.cam, {f.side, 0, f.z}, float(img.width), float(img.height));
            const float dark = at(img, int(under.x), int(under.y)).g, lit = at(img, int(open.x), int(open.y)).g;
            if (f.shadowed) EXPECT_LT(dark, lit * 0.6f) << cascades << " cascades, roof at " << f.z << " m";
            else EXPECT_NEAR(dark, lit, 0.02f) << cascades << " cascades, roof at " << f.z << " m";
        }
    }
    renderer->setShadowQuality(1);
}

TEST_F(Gl, TheStillCastersCacheDrawsTheSamePictureAsDrawingEveryCasterAnew) {
    // Every picture is compared with the same scene whose casters are all new (so none is taken
    // from the cache): still casters only, one caster moved among still ones, and a camera that
    // has stepped and turned a little (the cascades may keep or change their placement).
    auto same = [](const TextureData& a, const TextureData& b) {
        // Compares the bytes exactly, with no tolerance: the cache may not change a single pixel
        // value.
        return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
    };
    for (int cascades : {1, 2, 4}) {
        SCOPED_TRACE(std::to_string(cascades) + " cascades");
        renderer->setQuality(shadowQualityWithCascades(cascades));
        ShadowRange range(*renderer);
        // Puts the roofs at x = -3, 0, 3 in turn and 7 m further away each time: number 4 stands
        // at x = 0, z = 32.
        for (int i = 0; i < 6; ++i) range.addRoof(*renderer, float(i % 3) * 3 - 3, 4.0f + float(i) * 7, 2);
        auto draw = [&] { return frame([&] { renderer->render(range.scene, range.cam); }); };
        // Draws the unchanged scene repeatedly so that the casters come to count as still. It is
        // needed before each check, because the reference picture before it replaced the casters
        // with new ones.
        auto settle = [&] {
            for (int i = 0; i < 40; ++i) draw();
        };
        auto anew = [&] {
            range.renewCasters();
            return draw();
        };
        settle();
        const TextureData cachedStill = draw();
        EXPECT_TRUE(same(cachedStill, anew())) << "all still";
        settle();
        range.moveCaster(2, {1, 1.5f, 12});
        // This is the first frame after the move, with no settling in between, so a shadow left
        // behind at the old place would show.
        const TextureData oneMoved = draw();
        EXPECT_TRUE(same(oneMoved, anew())) << "one moved";
        settle();
        range.cam.position = {0.4f, 3, 0.7f};
        range.cam.rotation = Quat::euler(12, 4, 0);
        const TextureData stepped = draw();
        EXPECT_TRUE(same(stepped, anew())) << "the camera stepped";
    }
    renderer->setShadowQuality(1);
}

TEST_F(Gl, LampsLightPerPixelUpToTheLevelsCountAndTheRestPerVertex) {
    // A dark floor of one quad: per-vertex light only reaches its far corners, so a lamp shows on
    // it only when it is lit per pixel. The lamps by importance: red, blue, green.
    RenderScene scene;
    // With sun, ambient light and sky dark, any brightness in the picture comes from the lamps.
    scene.light.intensity = 0;
    scene.ambientIntensity = 0;
    scene.sky.gradient = false;
    scene.sky.horizon = {0, 0, 0, 1};
    scene.sky.sunSize = 0;
    scene.sky.cloudCover = 0;
    Material m;
    m.specular = 0;
    MeshInstance floor;
    floor.mesh = renderer->primitive(Primitive::Plane);
    floor.material = renderer->createMaterial(m);
    floor.world = trs({0, 0, 8}, {}, {20, 1, 20});
    scene.addInstance(floor);
    LocalLight red, green, blue;
    red.position = {-2, 1.5f, 6}, red.color = {1, 0, 0, 1}, red.intensity = 1.5f, red.range = 3;
    green.position = {2, 1.5f, 6}, green.color = {0, 1, 0, 1}, green.intensity = 1, green.range = 3;
    blue.position = {0, 1.5f, 10}, blue.color = {0, 0, 1, 1}, blue.intensity = 1.2f, blue.range = 4;
    blue.direction = {0, -1, 0}, blue.spotAngle = 40;  // a spot straight down: a disc of some 0.55 m
    // The list order is not the order of importance. With two pixel lights, red and blue must win
    // by intensity (1.5 and 1.2 against 1); taking the first two entries would light green and
    // fail.
    scene.localLights = {red, green, blue};
    Camera cam;
    cam.position = {0, 6, 1};
    cam.rotation = Quat::euler(55, 0, 0);
    struct Case {
        int pixelLights;
        bool red, green, blue;  ///< lit on the floor under it
    };
    const Case cases[] = {{8, true, true, true}, {2, true, false, true}, {1, true, false, false}, {0, false, false, false}};
    for (const Case& c : cases) {
        RenderQuality q = renderer->quality();
        q.pixelLights = c.pixelLights;
        q.shadows = ShadowMode::None;
        renderer->setQuality(q);
        const TextureData img = frame([&] { renderer->render(scene, cam); });
        auto colourAt = [&](Vec3 p) {
            const Vec3 s = worldToScreenPoint(cam, p, float(img.width), float(img.height));
            return at(img, int(s.x), int(s.y));
        };
        SCOPED_TRACE(std::to_string(c.pixelLights) + " pixel lights");
        // Compares the truth values, so a lamp that should be off is checked as strictly as one
        // that should be on.
        EXPECT_EQ(colourAt({-2, 0, 6}).r > 0.3f, c.red);
        EXPECT_EQ(colourAt({2, 0, 6}).g > 0.3f, c.green);
        EXPECT_EQ(colourAt({0, 0, 10}).b > 0.3f, c.blue);
        // This point is about 2.1 m from the blue lamp, inside its range of 4, so only the cone
        // can keep it dark.
        EXPECT_LT(colourAt({1.5f, 0, 10}).b, 0.05f) << "outside the spot's cone";
        EXPECT_LT(luminanceOf(colourAt({-6, 0, 12})), 0.02f) << "beyond every lamp's reach";
    }
    // lit per vertex: a small box under the green lamp shows it with no pixel lights at all
    MeshInstance box;
    box.mesh = renderer->primitive(Primitive::Box);
    box.material = floor.material;
    // The box's top is at height 0.5, and its corners are about 1.06 m from the green lamp, well
    // within its range of 3. Light worked out at the vertices therefore shows.
    box.world = trs({2, 0.25f, 6}, {}, {0.5f, 0.5f, 0.5f});
    scene.addInstance(box);
    RenderQuality q = renderer->quality();
    q.pixelLights = 0;
    renderer->setQuality(q);
    const TextureData img = frame([&] { renderer->render(scene, cam); });
    const Vec3 top = worldToScreenPoint(cam, {2, 0.5f, 6}, float(img.width), float(img.height));
    EXPECT_GT(at(img, int(top.x), int(top.y)).g, 0.2f) << "the box's top, lit per vertex";
    renderer->setShadowQuality(1);
    // Read again after the shadow level is set, so that setting the pixel lights keeps the shadow
    // settings just restored.
    q = renderer->quality();
    q.pixelLights = 4;
    renderer->setQuality(q);
}
