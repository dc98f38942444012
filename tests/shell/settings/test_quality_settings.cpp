// Quality: the shipped levels and what each shadow level gives the renderer, the level the values
// are named by, refused level tables; the scene components that act on platform and quality; and
// the touch layout page of the settings screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/quality_levels.h"
#include "platform/ui/rect_layout.h"
#include "player/input_android_gui.h"
#include "settings_world.h"
#include "text/if_set_scale.h"
#include "text/if_settings.h"
#include "text/render_set.h"

using namespace tarvex;
using namespace tarvex::test;
using render::AnisotropicMode;
using render::ShadowMode;

namespace {

// Leaves the store empty, so the controller starts on its defaults.
void none(SettingsStore&) {}

}  // namespace

// Walks the shadow levels on one running controller, once for each pipeline name, and reads the
// renderer values right after each call. No frame is stepped in between, so a change has to arrive
// within the setter itself.
TEST(QualitySettings, EachShadowLevelGivesTheRendererItsRowLiveAndNamesTheLevelTheValuesEqual) {
    struct Row {
        int level;
        ShadowMode shadows;
        int cascades, map;
        float distance;
        AnisotropicMode filtering;
        int lights;
        bool softParticles;
        float renderScale;  // the Range pipeline's column
        int pipeCascades;
        const char* named;  // with anti-aliasing 1 and full textures: the level's name, else Custom
    };
    // A row is named only if anti-aliasing and texture size fit as well. Row 0 has the best shadow
    // values but is Custom: the shipped level 0 asks for anti-aliasing 2, and here it stays at 1.
    const Row rows[] = {
        {0, ShadowMode::Soft, 4, 4096, 150, AnisotropicMode::Forced, 8, true, 1, 4, "Custom"},
        {1, ShadowMode::Soft, 2, 2048, 100, AnisotropicMode::On, 4, true, 1, 2, "High"},
        {2, ShadowMode::Hard, 2, 1024, 50, AnisotropicMode::On, 2, false, 1, 2, "Medium"},
        {3, ShadowMode::Hard, 2, 512, 25, AnisotropicMode::Off, 1, false, 0.85f, 1, "Custom"},
        {4, ShadowMode::None, 0, 512, 0, AnisotropicMode::Off, 0, false, 0.75f, 0, "Custom"},
    };
    const QualityLevels& levels = QualityLevels::Shipped();
    for (const char* pipeline : {"", "Range"}) {
        SCOPED_TRACE(pipeline);
        // The pipeline is set through `setup`, which runs before the controller's object is
        // activated, so it is in place when the first values are worked out.
        SettingsWorld sw(none, false, {}, [&](SettingsControl& s) { s.currentPipeLine = pipeline; });
        // The pipeline replaces only the cascades and the render scale here; distance, map size,
        // lights and filtering are expected alike in both runs. Level 3, for example, has 2
        // cascades at scale 1 without it, and 1 cascade at scale 0.85 with it.
        const bool piped = *pipeline != 0;
        for (const Row& r : rows) {
            SCOPED_TRACE(r.level);
            sw.settings->setShadowQuality(r.level);
            const render::RenderQuality& q = SettingsControl::renderQuality;
            EXPECT_EQ(q.shadows, r.shadows);
            EXPECT_EQ(q.shadowCascades, piped ? r.pipeCascades : r.cascades);
            EXPECT_EQ(q.shadowResolution, r.map);
            EXPECT_FLOAT_EQ(q.shadowDistance, r.distance);
            EXPECT_EQ(q.anisotropicFiltering, r.filtering);
            EXPECT_EQ(q.pixelLights, r.lights);
            EXPECT_EQ(q.softParticles, r.softParticles);
            // In these levels the depth texture is on exactly where soft particles are, since
            // those need the depth to blend against. One column serves both checks.
            EXPECT_EQ(q.depthTexture, r.softParticles);
            EXPECT_FLOAT_EQ(q.renderScale, piped ? r.renderScale : 1.0f);
            EXPECT_EQ(q.antiAliasing, 1);
            EXPECT_EQ(q.textureSize, 0);
            // Compared through the name, so the rows do not depend on the order of the levels in
            // the table.
            EXPECT_EQ(sw.settings->qualityIndex, levels.indexOf(r.named));
        }
        // a level outside 0..4 is only stored: the renderer keeps level 4
        const render::RenderQuality before = SettingsControl::renderQuality;
        // One value beyond each end of the range. `before` is a copy, because `renderQuality` is a
        // static that a wrongly applied level would change in place.
        for (int bad : {5, -2}) {
            sw.settings->setShadowQuality(bad);
            // The fallback 0 differs from both bad values, so a value that was never stored fails
            // here.
            EXPECT_EQ(sw.w.settings().getInt("shadowQuality", 0), bad);
            EXPECT_EQ(SettingsControl::renderQuality, before);
        }
    }
}

// The level's name is worked out from the current values, not remembered as a choice: one
// differing value gives Custom, and putting that value back gives the old name again.
TEST(QualitySettings, DefaultsAreNamedLevelsAndAnySingleChangeMakesTheLevelCustom) {
    const QualityLevels& levels = QualityLevels::Shipped();
    // `count()` covers the named levels only. Custom comes after them and has its own index, as
    // the accepted table in the parsing test shows: one named level plus Custom gives count 1 and
    // custom index 1.
    ASSERT_EQ(levels.count(), 5);
    // Has to stop the test on failure, because the index is cast to an unsigned type and used as a
    // subscript below.
    ASSERT_GE(levels.customIndex(), 0);
    EXPECT_EQ(levels.levels[static_cast<size_t>(levels.customIndex())].name, "Custom");
    {
        // Shadow level 1, anti-aliasing 1 and full textures are the desktop defaults, which is the
        // row named High.
        SettingsWorld sw(none);
        EXPECT_EQ(sw.settings->qualityIndex, levels.indexOf("High"));
        sw.settings->setTextureSize(2);
        EXPECT_EQ(SettingsControl::renderQuality.textureSize, 2);
        EXPECT_EQ(sw.settings->qualityIndex, levels.customIndex());
        sw.settings->setTextureSize(0);
        EXPECT_EQ(sw.settings->qualityIndex, levels.indexOf("High"));
        sw.settings->setAntiAliasing(3);
        EXPECT_EQ(SettingsControl::renderQuality.antiAliasing, 3);
        EXPECT_EQ(sw.settings->qualityIndex, levels.customIndex());
    }
    // Built after the first world has closed with its block: both use the same setting statics,
    // and each world resets them at its start and its end. The phone defaults must match a named
    // level too, not fall to Custom.
    SettingsWorld phone(none, true);
    EXPECT_EQ(phone.settings->qualityIndex, levels.indexOf("Low"));
}

TEST(QualitySettings, ApplyingALevelSetsEveryValueAndOnlyNamedLevelsApply) {
    const QualityLevels& levels = QualityLevels::Shipped();
    render::RenderQuality q;
    // A value the level does not have, so the 0 expected below can only come from `apply`.
    q.textureSize = 3;
    ASSERT_TRUE(levels.apply(0, q, "Range"));
    EXPECT_EQ(q.antiAliasing, 2);
    EXPECT_EQ(q.textureSize, 0);
    EXPECT_EQ(q.shadowResolution, 4096);
    // Kept as a copy to show that a refused call leaves the target exactly as it was, with no
    // values half written.
    const render::RenderQuality kept = q;
    // The custom entry is a name without values, so there is nothing to apply and the call reports
    // false, as it does for an index below the table.
    EXPECT_FALSE(levels.apply(levels.customIndex(), q, "Range"));
    EXPECT_FALSE(levels.apply(-1, q));
    EXPECT_EQ(q, kept);
    // an unknown pipeline is no pipeline
    ASSERT_TRUE(levels.apply(4, q, "Elsewhere"));
    EXPECT_FLOAT_EQ(q.renderScale, 1);
}

// Each refused text has one fault in an otherwise usable table where it can, so the message can be
// matched to its cause. An error has to name both the fault and the source, and the fault is
// compared as a part of the message, not as the whole.
TEST(QualitySettings, ALevelTableThatIsWrongIsRefusedNamingTheFault) {
    const std::string level =
        R"({"name": "A", "shadows": "soft", "cascades": 2, "shadowResolution": 1024, "shadowDistance": 50,
            "anisotropicFiltering": "on", "pixelLights": 2, "softParticles": false, "depthTexture": false,
            "antiAliasing": 1, "textureSize": 0})";
    // Returns the valid level with one value swapped: everything between the key's colon and the
    // next comma or brace is replaced, so `with("cascades", "7")` turns `"cascades": 2,` into
    // `"cascades": 7,`. The key must occur in `level`, and its old value must not contain a comma
    // or a brace.
    auto with = [&](const std::string& key, const std::string& value) {
        std::string l = level;
        const size_t k = l.find("\"" + key + "\"");
        const size_t colon = l.find(':', k), end = l.find_first_of(",}", colon);
        return l.replace(colon + 1, end - colon - 1, " " + value);
    };
    // Holds one entry, and a pipeline needs one for each named level. It therefore fits the
    // accepted table, where Custom is not counted, and fails in the table with levels A and B.
    const std::string pipe = R"({"name": "P", "levels": [{"shadowDistance": 5, "cascades": 1, "extraLights": 0, "renderScale": 0.5}]})";
    struct Case {
        const char* name;
        std::string text;
        const char* fault;  // empty: accepted
    };
    // The rules covered: at least one level, known words, numbers of the right type and range, no
    // value left out, names used once, Custom last, and pipelines as long as the list of named
    // levels.
    const Case cases[] = {
        {"one level and a pipeline", R"({"levels": [)" + level + R"(, {"name": "Custom", "custom": true}], "pipelines": [)" + pipe + "]}", ""},
        {"not JSON", "{levels", "not a JSON object"},
        {"no levels", R"({"levels": []})", "'levels' missing"},
        {"unknown shadow word", R"({"levels": [)" + with("shadows", "\"blurry\"") + "]}", "levels[0]: 'shadows'"},
        {"cascades out of range", R"({"levels": [)" + with("cascades", "7") + "]}", "'cascades' = 7"},
        {"map size as text", R"({"levels": [)" + with("shadowResolution", "\"1024\"") + "]}", "'shadowResolution'"},
        {"a missing value", R"({"levels": [{"name": "A", "shadows": "soft"}]})", "'cascades' missing"},
        {"two levels of one name", R"({"levels": [)" + level + "," + level + "]}", "a second level named 'A'"},
        {"a named level after the custom one", R"({"levels": [{"name": "C", "custom": true}, )" + level + "]}",
         "come before the custom one"},
        {"a pipeline of the wrong length", R"({"levels": [)" + level + "," + with("name", "\"B\"") + R"(], "pipelines": [)" + pipe + "]}",
         "1 levels for 2 named levels"},
        {"render scale 2", R"({"levels": [)" + level + R"(], "pipelines": [{"name": "P", "levels": [{"shadowDistance": 5, "cascades": 1, "extraLights": 0, "renderScale": 2}]}]})",
         "'renderScale'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument only labels the text in messages; the JSON itself is passed in, and
        // no file of that name is needed.
        const Result<QualityLevels> read = QualityLevels::Parse(c.text, "levels.json");
        const bool ok = read.ok();
        const std::string& error = read.error();
        // The result is dereferenced only if parsing succeeded; otherwise an empty table stands in
        // for it.
        const QualityLevels t = ok ? *read : QualityLevels{};
        if (*c.fault == 0) {
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(t.count(), 1);
            EXPECT_EQ(t.customIndex(), 1);
            ASSERT_NE(t.pipeline("P"), nullptr);
            render::RenderQuality q;
            // Shows where the values come from: the render scale 0.5 is the pipeline's, while the
            // map size 1024 is still the level's own.
            ASSERT_TRUE(t.apply(0, q, "P"));
            EXPECT_FLOAT_EQ(q.renderScale, 0.5f);
            EXPECT_EQ(q.shadowResolution, 1024);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.fault), std::string::npos) << error;
            EXPECT_NE(error.find("levels.json"), std::string::npos) << error;
            EXPECT_TRUE(t.levels.empty());
        }
    }
}

// ---- the scene components -----------------------------------------------------------------------

namespace {

/// An IfSettings with one object of each kind of action.
struct Actions {
    World w;
    // Plain pointers do for these three, since the actions only switch them. The objects that may
    // be destroyed are held as `Ref`, which can be tested afterwards.
    GameObject *on = nullptr, *off = nullptr, *flip = nullptr;
    Ref<GameObject> gone, self;  // null once destroyed
    Ref<IfSettings> ifs;

    explicit Actions(const std::function<void(IfSettings&)>& setup) {
        on = w.createObject("On");
        on->setActive(false);
        off = w.createObject("Off");
        flip = w.createObject("Flip");
        gone = Ref<GameObject>(w.createObject("Gone"));
        GameObject* g = w.createObject("Self");
        self = Ref<GameObject>(g);
        // Off while the component is added and filled in, so that it cannot run with empty lists
        // or unset conditions. Switching the object on and stepping one frame then gives it its
        // chance to act.
        g->setActive(false);
        IfSettings* s = g->addComponent<IfSettings>();
        ifs = Ref<IfSettings>(s);
        s->enableObjs = {Ref<GameObject>(on)};
        s->disableObjs = {Ref<GameObject>(off)};
        s->toggleObjs = {Ref<GameObject>(flip)};
        s->destroyObjs = {gone};
        // Called after the standard lists are filled, so a test can append to them, as the tests
        // with the component's own object do, as well as choose conditions.
        setup(*s);
        g->setActive(true);
        w.step(kFrame);
    }
    // `ran` and `untouched` are not opposites: if only some of the actions happened, both are
    // false and a test that checks both fails. Neither looks at `gone`, which the tests check
    // themselves.
    bool ran() const { return on->activeSelf() && !off->activeSelf() && !flip->activeSelf(); }
    bool untouched() const { return !on->activeSelf() && off->activeSelf() && flip->activeSelf(); }
};

}  // namespace

// Shadow levels count downwards in quality, 0 being the best. "More quality" therefore holds for a
// level at or below the component's own number (2 against 2 runs, 3 against 2 does not), and "less
// quality" for a higher one (4 against 3 runs).
TEST(QualitySettings, IfSettingsRunsItsActionsWhenAChosenConditionHolds) {
    struct Case {
        const char* name;
        bool phone;
        int level;
        std::function<void(IfSettings&)> choose;
        bool runs;
    };
    // With nothing chosen nothing runs; there is no default condition. In the last case neither
    // condition holds: it is a phone, and level 0 is better than 4.
    const Case cases[] = {
        {"nothing chosen", false, 1, [](IfSettings&) {}, false},
        {"phone, on a phone", true, 1, [](IfSettings& s) { s.runIfAndroid = true; }, true},
        {"phone, on a desktop", false, 1, [](IfSettings& s) { s.runIfAndroid = true; }, false},
        {"not a phone, on a desktop", false, 1, [](IfSettings& s) { s.runIfNotAndroid = true; }, true},
        {"more quality, level equal", false, 2, [](IfSettings& s) { s.runIfMoreQuality = true, s.shadowQuality = 2; }, true},
        {"more quality, level worse", false, 3, [](IfSettings& s) { s.runIfMoreQuality = true, s.shadowQuality = 2; }, false},
        {"less quality, level worse", false, 4, [](IfSettings& s) { s.runIfLessQuality = true, s.shadowQuality = 3; }, true},
        {"less quality, level better", false, 1, [](IfSettings& s) { s.runIfLessQuality = true, s.shadowQuality = 3; }, false},
        {"any of two", true, 0,
         [](IfSettings& s) { s.runIfNotAndroid = true, s.runIfLessQuality = true, s.shadowQuality = 4; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The statics are set directly, as this world has no settings controller. They must be in
        // place before `Actions` is built, because its constructor already runs the component.
        resetStatics();
        SettingsControl::android = c.phone;
        SettingsControl::shadowQuality = c.level;
        Actions a(c.choose);
        EXPECT_EQ(a.ran(), c.runs);
        EXPECT_EQ(a.untouched(), !c.runs);
        // The reference turns false once the object is destroyed, so this covers the fourth kind
        // of action.
        EXPECT_EQ(!a.gone, c.runs);
        EXPECT_TRUE(a.self);
    }
    // Later tests read the same statics and must not inherit the last case's platform and level.
    resetStatics();
}

// Covers how a run ends for the component's own object, then the postponed run, then a check made
// before the stored settings are loaded.
TEST(QualitySettings, IfSettingsEndsWithItsOwnObjectAsAskedAndWaitsForTheStoredValues) {
    resetStatics();
    {
        // listed among the objects to destroy, and asked to deactivate after running
        Actions a([](IfSettings& s) {
            s.runIfNotAndroid = true;
            s.destroyObjs.push_back(Ref<GameObject>(&s.gameObject()));
            s.disableOnComplete = true;
        });
        // The component's own object is on the destroy list, yet the other actions are still
        // carried out. Destruction wins over the request to deactivate.
        EXPECT_TRUE(a.ran());
        EXPECT_FALSE(a.self);
    }
    {
        Actions a([](IfSettings& s) {
            s.runIfNotAndroid = true;
            s.destroyObjs.push_back(Ref<GameObject>(&s.gameObject()));
            // Shields the component's own object from the destroy list, so the request to
            // deactivate takes effect instead.
            s.dontDestroyThis = true;
            s.disableOnComplete = true;
        });
        ASSERT_TRUE(a.self);
        EXPECT_FALSE(a.self->activeSelf());
        ASSERT_TRUE(a.ifs);
        // The flag is used up by the run that acted on it.
        EXPECT_FALSE(a.ifs->disableOnComplete);
    }
    {
        // postponed by a second: the object switched off meanwhile is removed instead
        Actions a([](IfSettings& s) {
            s.runIfNotAndroid = true, s.invokeMode = true, s.invokeTime = 1, s.destroyIfNotActive = true;
        });
        // The constructor has already stepped a frame: the condition holds, but the delay keeps
        // the actions back.
        EXPECT_TRUE(a.untouched());
        a.self->setActive(false);
        a.w.runFrames(70, kFrame);
        // Switched off before the delay was over, the component must not act late. With
        // `destroyIfNotActive` its object is destroyed while the four targets stay as they were.
        EXPECT_TRUE(a.untouched());
        EXPECT_FALSE(a.self);
    }
    // in the first frame of a run the stored level is not loaded yet: the check waits for it
    resetStatics();
    World w;
    // Only the store knows level 4 at this point; the static is still at its reset value of 1
    // until the controller reads the store.
    w.settings().setInt("shadowQuality", 4);
    w.createObject("Settings")->addComponent<SettingsControl>();
    GameObject* far = w.createObject("FarTrees");
    GameObject* trees = w.createObject("Trees");
    trees->setActive(false);
    auto* ifs = trees->addComponent<IfSettings>();
    ifs->runIfLessQuality = true;
    // The two levels give opposite answers: 1 is not worse than 3, but 4 is. A check made too
    // early would decide on level 1 and leave the far trees on.
    ifs->shadowQuality = 3;
    ifs->disableObjs = {Ref<GameObject>(far)};
    // Activated before any frame has run, so the component wakes ahead of the controller's start,
    // which is the order being tested.
    trees->setActive(true);
    EXPECT_TRUE(far->activeSelf());  // level 1 until the controller starts
    w.runFrames(2, kFrame);
    EXPECT_EQ(SettingsControl::shadowQuality, 4);
    EXPECT_FALSE(far->activeSelf());
    resetStatics();
}

// The target is another object than the one carrying the component, and the carrier must keep its
// own scale in both runs. On a desktop the condition fails and the target stays at scale one.
TEST(QualitySettings, IfSetScaleScalesItsTargetOnlyUnderItsConditions) {
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone);
        resetStatics();
        SettingsControl::android = phone;
        World w;
        GameObject* target = w.createObject("Tab");
        GameObject* g = w.createObject("Scaler");
        // Switched off until the condition, target and scale are all set, so the component first
        // acts on complete fields.
        g->setActive(false);
        auto* s = g->addComponent<IfSetScale>();
        s->runIfAndroid = true;
        s->targetTransform = Ref<Transform>(&target->transform());
        s->newScale = {1.5f, 2, 1};
        g->setActive(true);
        w.step(kFrame);
        EXPECT_EQ(target->transform().localScale, phone ? (Vec3{1.5f, 2, 1}) : Vec3::one());
        EXPECT_EQ(g->transform().localScale, Vec3::one());
    }
    resetStatics();
}

TEST(QualitySettings, OnAPhoneThePauseMenuIsLargerForFingers) {
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        resetStatics();
        // Requested before the controllers are created, so that they start up as on a phone.
        SettingsControl::simulateAndroidRequested = phone;
        World w;
        // A fixed screen size makes the rectangles below exact numbers, with the centre at (640,
        // 360).
        w.input().setScreenSize({1280, 720});
        w.settings().setInt("CurrentLanguage", 0);
        w.settings().setInt("WCconfigFirstTime", 1);
        w.instantiate(Template::load("shell/controllers"));
        w.step(kFrame);
        w.step(kFrame);
        ASSERT_TRUE(GuiControl::current && GuiControl::current->pauseCanvas);
        Transform& pause = GuiControl::current->pauseCanvas->transform();
        Transform* panelT = pause.find("Panel");
        Transform* resumeT = pause.find("Panel/Resume");
        ASSERT_TRUE(panelT && resumeT);
        GameObject* panel = &panelT->gameObject();
        GameObject* resume = &resumeT->gameObject();
        // On a phone the 400 x 480 panel becomes 500 x 600, which still fits the height of 720,
        // and the 320 wide button becomes 400. These products have no rounding error in float, so
        // exact comparison works.
        const float k = phone ? 1.25f : 1;
        EXPECT_EQ(screenRectOf(*panel).size(), (Vec2{400 * k, 480 * k}));
        EXPECT_EQ(screenRectOf(*resume).width, 320 * k) << "the buttons with it";
        // The panel grows about its centre; scaled from a corner it would drift off the middle.
        EXPECT_EQ(screenRectOf(*panel).center(), (Vec2{640, 360}));
    }
    resetStatics();
}

TEST(QualitySettings, RenderSetSizesTheCameraTextureByPlatformAndLevelWithTheAntiAliasing) {
    struct Case {
        bool phone;
        int level, aa, size;
    };
    // A desktop gets 1024 at level 0 and 512 at levels 1 and 4; a phone gets 512 at level 3 and
    // 256 at level 4. Anti-aliasing is passed on for 0 to 3, and the stored 9 in the last case
    // falls back to 0.
    const Case cases[] = {{false, 0, 1, 1024}, {false, 1, 3, 512}, {false, 4, 0, 512},
                          {true, 3, 0, 512},   {true, 4, 2, 256},  {false, 1, 9, 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.phone) + " level " + std::to_string(c.level) + " aa " + std::to_string(c.aa));
        resetStatics();
        SettingsControl::android = c.phone;
        SettingsControl::shadowQuality = c.level;
        SettingsControl::antiAliasing = c.aa;
        World w;
        GameObject* g = w.createObject("TargetCam");
        g->setActive(false);
        auto* cam = g->addComponent<Camera>();
        cam->renderToTexture = true;
        // No case expects 64, so a component that leaves the texture alone fails each of them.
        cam->textureWidth = cam->textureHeight = 64;
        g->addComponent<RenderSet>();
        // No frame is stepped afterwards: the camera must have its size as soon as the object is
        // active.
        g->setActive(true);
        EXPECT_EQ(cam->textureWidth, c.size);
        EXPECT_EQ(cam->textureHeight, c.size);
        EXPECT_EQ(cam->textureAntiAliasing, c.aa <= 3 ? c.aa : 0);
    }
    resetStatics();
}

// ---- the touch layout page ------------------------------------------------------------------------

TEST(QualitySettings, OnAPhoneTheControlsPageIsTheTouchLayoutEditorAndLeavingItStoresTheLayout) {
    // A real settings file, so that the test can see on disk when the layout is written.
    const std::string file = tempFile("touch_page");
    resetStatics();
    SettingsControl::simulateAndroidRequested = true;
    {
        // Lives in its own block, so this phone world and its controllers are gone before the
        // desktop world below sets up the same static instances.
        World w(WorldOptions{.settingsFile = file});
        w.instantiate(Template::load("shell/controllers"));
        w.step(kFrame);
        SettingsControl* sc = SettingsControl::instance;
        InputAndroidGUI* touch = InputAndroidGUI::instance;
        ASSERT_NE(sc, nullptr);
        ASSERT_NE(touch, nullptr);
        ASSERT_TRUE(sc->inputAndroidPanel && sc->settingsBackdrop && sc->settingsPanel);
        SettingsControl::OpenMenu();
        sc->click_Controls();
        EXPECT_TRUE(touch->editing());
        EXPECT_TRUE(SettingsControl::IsAndroidControlsOpen());
        // The panel and its backdrop make way for the editor, which needs the screen itself to
        // place the buttons on. The key binding page must not appear as well.
        EXPECT_FALSE(sc->settingsPanel->activeInHierarchy());
        EXPECT_FALSE(sc->settingsBackdrop->activeInHierarchy());
        EXPECT_FALSE(sc->inputPCPanel->activeInHierarchy());
        // While editing, each touch button has to exist and be visible, or the player could not
        // move it.
        for (const auto& b : touch->buttonsGUI) EXPECT_TRUE(b && b->activeInHierarchy());
        std::filesystem::remove(file);  // written at the first start: watch for the next write

        // Leaves the editor only: the settings screen stays open and comes back on its audio page.
        sc->closeAndroidControls();
        EXPECT_FALSE(touch->editing());
        EXPECT_FALSE(SettingsControl::IsAndroidControlsOpen());
        EXPECT_TRUE(sc->settingsPanel->activeInHierarchy());
        EXPECT_TRUE(sc->settingsBackdrop->activeInHierarchy());
        EXPECT_TRUE(sc->audioPanel->activeInHierarchy());
        EXPECT_TRUE(std::filesystem::exists(file));  // the layout is written when the editor closes

        // closing the whole screen from the editor switches the editor off too
        sc->click_Controls();
        // Stops here if the editor did not open again, since the check after closing would then
        // pass without showing anything.
        ASSERT_TRUE(touch->editing());
        SettingsControl::CloseMenu();
        EXPECT_FALSE(touch->editing());
        EXPECT_FALSE(SettingsControl::IsOpen());
        // Entering the editor had hidden the panel, so reopening must show it again and not an
        // empty screen.
        SettingsControl::OpenMenu();
        EXPECT_TRUE(sc->settingsPanel->activeInHierarchy());
    }
    {
        // on a desktop the page is the key bindings
        resetStatics();
        World w;
        w.instantiate(Template::load("shell/controllers"));
        w.step(kFrame);
        SettingsControl* sc = SettingsControl::instance;
        ASSERT_NE(sc, nullptr);
        SettingsControl::OpenMenu();
        sc->click_Controls();
        EXPECT_TRUE(sc->inputPCPanel->activeInHierarchy());
        EXPECT_FALSE(SettingsControl::IsAndroidControlsOpen());
        // On a desktop the touch controls may be missing altogether; that counts as not editing.
        EXPECT_FALSE(InputAndroidGUI::instance && InputAndroidGUI::instance->editing());
    }
    resetStatics();
    // Done after the phone world has closed, so nothing is left that could write the file again.
    std::filesystem::remove(file);
}
