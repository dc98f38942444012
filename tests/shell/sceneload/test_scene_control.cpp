// Scene loads over frames: fades and the loading panel, dropped requests, persistent controllers,
// the hand-over to the level registry, the save system's per-scene steps, failures and restart.
#include <gtest/gtest.h>

#include "scene_fixture.h"

using namespace tarvex;
using tarvex::test::Frame;
using tarvex::test::SceneWorld;

namespace {
bool mentions(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}
}  // namespace

TEST(SceneControl, StartsBlackWithTheLoadingPanelAndFadesIn) {
    SceneWorld t;
    t.w().loadSceneNow(0);
    t.step();
    ASSERT_NE(ScreenFade::current, nullptr);
    EXPECT_FLOAT_EQ(t.frames[0].alpha, 1);
    EXPECT_TRUE(t.frames[0].loadingPanel);
    ASSERT_TRUE(t.runUntilIdle());
    const Frame& end = t.frames.back();
    EXPECT_FLOAT_EQ(end.alpha, 0);
    EXPECT_FALSE(end.loadingPanel);
    EXPECT_EQ(SceneControl::current->sceneIndex, 0);  // the open scene's index was taken
    EXPECT_FALSE(SceneControl::current->isLoading);
}

TEST(SceneControl, StartWithoutFadeInNeverBlacksTheScreen) {
    SceneWorld t;
    t.w().loadSceneNow(0);
    SceneControl::current->startFadeIn = false;  // before its first frame
    ASSERT_TRUE(t.runUntilIdle());
    t.step();
    EXPECT_FLOAT_EQ(t.maxAlpha(), 0);
}

struct ModeCase {
    const char* name;
    ScreenFadeMode fade;
    LoadingMode loading;
    bool loadFade, showLoading;  // the loader's defaults
    bool expectBlack, expectPanel;
};

class SceneLoadModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SceneLoadModes, LoadsOverFramesBehindTheRequestedFadeAndPanel) {
    const ModeCase& c = GetParam();
    SceneWorld t;
    t.start();
    SceneControl* sc = SceneControl::current;
    sc->loadFade = c.loadFade;
    sc->showLoading = c.showLoading;
    SceneControl::LoadScene(1, -1, -1, -1, c.fade, c.loading);
    EXPECT_TRUE(sc->isLoading);  // at once, so a second request in the same frame is dropped
    ASSERT_TRUE(t.runUntilIdle());

    const int switched = t.first([](const Frame& f) { return f.scene == 1; });
    ASSERT_GT(switched, 0);
    EXPECT_EQ(t.frames[0].mirrored, true);  // main control mirrors the flag from the first frame
    if (c.expectBlack) {
        // the scene changes only behind a black screen, and the screen clears only afterwards
        EXPECT_FLOAT_EQ(t.frames[static_cast<size_t>(switched)].alpha, 1);
        EXPECT_FLOAT_EQ(t.frames[static_cast<size_t>(switched - 1)].alpha, 1);
        // a fade at speed 2 takes half a second: about 30 frames each way
        int black = t.first([](const Frame& f) { return f.alpha >= 1; });
        EXPECT_NEAR(black, 31, 2);
    } else {
        EXPECT_FLOAT_EQ(t.maxAlpha(), 0);
    }
    EXPECT_EQ(t.any([](const Frame& f) { return f.loadingPanel; }), c.expectPanel);
    if (c.expectPanel) {
        EXPECT_FLOAT_EQ(t.frames[static_cast<size_t>(switched - 1)].progress, 1);
    }
    EXPECT_FALSE(t.any([](const Frame& f) { return f.savingPanel; }));
    // the loading flag stays up until the screen is clear again, and not longer
    const Frame& end = t.frames.back();
    EXPECT_FALSE(end.loading);
    EXPECT_FLOAT_EQ(end.alpha, 0);
    EXPECT_FALSE(end.loadingPanel);
    for (size_t i = 0; i + 1 < t.frames.size(); ++i) EXPECT_TRUE(t.frames[i].loading) << "frame " << i;
    // loadDelay (0.5 s) and four frames lie between the new scene and the fade-in
    EXPECT_GE(static_cast<int>(t.frames.size()) - switched, 34);
    EXPECT_EQ(t.w().find("prop0"), nullptr);
    EXPECT_NE(t.w().find("prop1"), nullptr);
    EXPECT_EQ(sc->sceneIndex, 1);
    EXPECT_EQ(sc->lastSceneIndex, 0);
    t.step();
    EXPECT_FALSE(MainControl::isLoading);
}

const ModeCase kModes[] = {
    {"FadeWithPanel", ScreenFadeMode::Fade, LoadingMode::ShowLoading, true, false, true, true},
    {"FadeWithoutPanel", ScreenFadeMode::Fade, LoadingMode::HideLoading, true, true, true, false},
    {"NoFade", ScreenFadeMode::NoFade, LoadingMode::ShowLoading, true, true, false, false},
    {"DefaultsTakeTheLoadersSettings", ScreenFadeMode::Default, LoadingMode::Default, true, true, true, true},
    {"DefaultWithoutLoaderFade", ScreenFadeMode::Default, LoadingMode::Default, false, false, false, false},
};
INSTANTIATE_TEST_SUITE_P(SceneControl, SceneLoadModes, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST(SceneControl, ARequestDuringALoadIsDropped) {
    SceneWorld t;
    t.start();
    SceneControl::LoadScene(1);
    SceneControl::LoadScene(0);  // same frame
    for (int i = 0; i < 20; ++i) t.step();
    SceneControl::LoadScene(0, ScreenFadeMode::NoFade);  // mid-fade
    ASSERT_TRUE(t.runUntilIdle());
    EXPECT_EQ(t.w().activeScene(), 1);
    EXPECT_EQ(SceneControl::current->sceneIndex, 1);
    EXPECT_EQ(SceneControl::current->lastSceneIndex, 0);
    for (int i = 0; i < 60; ++i) t.step();
    EXPECT_EQ(t.w().activeScene(), 1);  // nothing was queued
}

TEST(SceneControl, PersistentControllersSurviveAndTheNewScenesCopiesDestroyThemselves) {
    SceneWorld t;
    t.start();
    SceneControl* sc = SceneControl::current;
    ScreenFade* sf = ScreenFade::current;
    MainControl* mc = MainControl::current;
    sc->worldIndex = 7;  // state that must survive
    SceneControl::LoadScene(1, 7, -1, -1, ScreenFadeMode::Fade, LoadingMode::HideLoading);
    ASSERT_TRUE(t.runUntilIdle());
    EXPECT_EQ(SceneControl::current, sc);
    EXPECT_EQ(ScreenFade::current, sf);
    EXPECT_EQ(MainControl::current, mc);
    t.step();
    EXPECT_EQ(t.w().findObjectsOfType<SceneControl>(true).size(), 1u);
    EXPECT_EQ(t.w().findObjectsOfType<ScreenFade>(true).size(), 1u);
    EXPECT_EQ(t.w().findObjectsOfType<MainControl>(true).size(), 1u);
    EXPECT_EQ(sc->sceneIndex, 1);
    EXPECT_FALSE(sc->isLoading);
}

TEST(SceneControl, SceneIndexResolution) {
    struct C { int request; int startIn; int expect; };
    const C cases[] = {{-1, 1, 1}, {-5, 1, 0}, {4, 1, 0}, {1, 0, 1}};  // 4 = the number of scenes
    for (const C& c : cases) {
        SceneWorld t;
        t.start();
        if (c.startIn != 0) {
            SceneControl::LoadScene(c.startIn, ScreenFadeMode::NoFade);
            ASSERT_TRUE(t.runUntilIdle());
        }
        Ref<GameObject> oldProp = t.w().find(c.startIn == 0 ? "prop0" : "prop1");
        SceneControl::LoadScene(c.request, ScreenFadeMode::NoFade);
        ASSERT_TRUE(t.runUntilIdle()) << c.request;
        EXPECT_EQ(t.w().activeScene(), c.expect) << c.request;
        EXPECT_EQ(SceneControl::current->sceneIndex, c.expect) << c.request;
        EXPECT_FALSE(oldProp) << "the scene was loaded afresh: " << c.request;
    }
}

TEST(SceneControl, HandsWorldLevelAndEnterPointToTheLevelRegistry) {
    SceneWorld t;
    struct Seen { int scene, world, level, enter; bool fade; };
    std::vector<Seen> inits;
    int clears = 0;
    SceneControl::hooks.clearLevels = [&] { ++clears; };
    SceneControl::hooks.initializeLevels = [&](bool fade) {
        SceneControl* sc = SceneControl::current;
        inits.push_back({t.w().activeScene(), sc->worldIndex, sc->levelIndex, sc->enterIndex, fade});
        ScreenFade::FadeIn(2);  // the registry fades in a start on a black screen itself
    };
    t.start();
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_TRUE(inits[0].fade);  // at start: the registry fades the black screen in
    SceneControl::LoadScene(1, 2, 3, 4, ScreenFadeMode::Fade, LoadingMode::Default);
    EXPECT_EQ(clears, 1);  // cleared at the request
    ASSERT_TRUE(t.runUntilIdle());
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_EQ(inits[1].scene, 1);
    EXPECT_EQ(inits[1].world, 2);
    EXPECT_EQ(inits[1].level, 3);
    EXPECT_EQ(inits[1].enter, 4);
    EXPECT_FALSE(inits[1].fade);  // the loader does the fading around a load
    EXPECT_EQ(SceneControl::current->lastWorldIndex, -1);
    // a reload keeps world, level and enter point
    SceneControl::ReloadCurrent(ScreenFadeMode::NoFade, LoadingMode::HideLoading);
    ASSERT_TRUE(t.runUntilIdle());
    ASSERT_EQ(inits.size(), 3u);
    EXPECT_EQ(inits[2].scene, 1);
    EXPECT_EQ(inits[2].world, 2);
    EXPECT_EQ(inits[2].enter, 4);
}

TEST(SceneControl, WithoutALevelRegistryTheLocationIsForgotten) {
    SceneWorld t;
    t.start();
    SceneControl::LoadScene(1, 2, 3, 4, ScreenFadeMode::NoFade, LoadingMode::Default);
    ASSERT_TRUE(t.runUntilIdle());
    EXPECT_EQ(SceneControl::current->worldIndex, -1);
    EXPECT_EQ(SceneControl::current->levelIndex, -1);
    EXPECT_EQ(SceneControl::current->enterIndex, -1);
}

namespace {
/// A save system that records what the loader asks of it.
struct FakeSave {
    bool persistence = true, loadingGame = false;
    std::vector<bool> firstTime{true, true, true, true};
    std::vector<float> timeScaleAtSave;
    std::vector<int> restoredIn;
    void install(World& w) {
        auto& h = SceneControl::hooks;
        h.saveControllerLive = [] { return true; };
        h.scenePersistence = [this] { return persistence; };
        h.loadingGame = [this] { return loadingGame; };
        h.saveSceneData = [this, &w] { timeScaleAtSave.push_back(w.time().timeScale()); };
        h.loadSceneData = [this, &w] { restoredIn.push_back(w.activeScene()); };
        h.sceneFirstTime = [this] { return &firstTime; };
    }
};
}  // namespace

TEST(SceneControl, SceneDataIsWrittenWithTimeFrozenAndRestoredOnlyOnReentry) {
    SceneWorld t;
    FakeSave save;
    save.install(t.w());
    t.start();
    EXPECT_FALSE(save.firstTime[0]);  // the start scene counts as entered
    t.w().time().setTimeScale(0.5f);
    SceneControl::LoadScene(1, ScreenFadeMode::Fade);
    ASSERT_TRUE(t.runUntilIdle(6000));
    ASSERT_EQ(save.timeScaleAtSave.size(), 1u);
    EXPECT_EQ(save.timeScaleAtSave[0], 0);
    EXPECT_TRUE(save.restoredIn.empty());  // first visit of scene 1: nothing to restore
    EXPECT_FALSE(save.firstTime[1]);
    EXPECT_FLOAT_EQ(t.w().time().timeScale(), 0.5f);
    // back into scene 0, entered before: its objects are restored
    SceneControl::LoadScene(0, ScreenFadeMode::Fade);
    ASSERT_TRUE(t.runUntilIdle(6000));
    EXPECT_EQ(save.restoredIn, std::vector<int>{0});
    EXPECT_FLOAT_EQ(t.w().time().timeScale(), 0.5f);
    // a load begun at time scale 0 ends at 1 (without fade: a fade would wait for time to run)
    t.w().time().setTimeScale(0);
    SceneControl::LoadScene(1, ScreenFadeMode::NoFade);
    ASSERT_TRUE(t.runUntilIdle(6000));
    EXPECT_FLOAT_EQ(t.w().time().timeScale(), 1);
    EXPECT_EQ(save.restoredIn, (std::vector<int>{0, 1}));
}

TEST(SceneControl, LoadingASavedGameRestoresWithoutWritingTheLeavingScene) {
    SceneWorld t;
    FakeSave save;
    save.install(t.w());
    save.persistence = false;
    t.start();
    save.loadingGame = true;
    SceneControl::LoadScene(1, -1, -1, -1, ScreenFadeMode::Default, LoadingMode::ShowLoading);
    ASSERT_TRUE(t.runUntilIdle(6000));
    EXPECT_TRUE(save.timeScaleAtSave.empty());
    EXPECT_EQ(save.restoredIn, std::vector<int>{1});
}

struct FailCase { const char* name; int scene; const char* logged; };
class FailedLoads : public ::testing::TestWithParam<FailCase> {};

TEST_P(FailedLoads, FadeBackInOverTheOpenSceneWithAMessage) {
    const FailCase& c = GetParam();
    SceneWorld t;
    t.start();
    SceneControl::current->worldIndex = 5;
    SceneControl::LoadScene(c.scene, 6, 7, 8, ScreenFadeMode::Fade, LoadingMode::ShowLoading);
    ASSERT_TRUE(t.runUntilIdle()) << "the loader stayed busy";
    EXPECT_FLOAT_EQ(t.maxAlpha(), 1);
    const Frame& end = t.frames.back();
    EXPECT_FALSE(end.loading);
    EXPECT_FLOAT_EQ(end.alpha, 0);
    EXPECT_FALSE(end.loadingPanel);
    EXPECT_FALSE(ScreenFade::current->fadeCanvasGroup->blocksRaycasts);
    EXPECT_EQ(t.w().activeScene(), 0);
    EXPECT_NE(t.w().find("prop0"), nullptr);
    SceneControl* sc = SceneControl::current;
    EXPECT_EQ(sc->sceneIndex, 0);  // the open scene, not the one that failed
    EXPECT_EQ(sc->worldIndex, 5);
    EXPECT_TRUE(mentions(t.playerMessages, "could not be loaded")) << "no message for the player";
    EXPECT_TRUE(mentions(t.log, c.logged)) << "the reason is logged";
    // and the loader takes the next request
    SceneControl::LoadScene(1, ScreenFadeMode::NoFade);
    ASSERT_TRUE(t.runUntilIdle());
    EXPECT_EQ(t.w().activeScene(), 1);
}

const FailCase kFails[] = {
    {"BadSceneFile", 2, "unknown key 'colour'"},
    {"MissingSceneFile", 3, "missing.json"},
};
INSTANTIATE_TEST_SUITE_P(SceneControl, FailedLoads, ::testing::ValuesIn(kFails),
                         [](const ::testing::TestParamInfo<FailCase>& i) { return std::string(i.param.name); });

TEST(SceneControl, ClearAbortsALoadWithoutActivatingItOrFadingIn) {
    SceneWorld t;
    t.start();
    SceneControl::LoadScene(1, ScreenFadeMode::Fade);
    // run until the background load is under way (black screen, scene still 0)
    for (int i = 0; i < 3000 && SceneControl::current->loadProgress() >= 1; ++i) t.step();
    ASSERT_LT(SceneControl::current->loadProgress(), 1);
    SceneControl::Clear();
    EXPECT_FALSE(SceneControl::IsLoading());
    for (int i = 0; i < 120; ++i) t.step();
    EXPECT_EQ(t.w().activeScene(), 0);
    EXPECT_NE(t.w().find("prop0"), nullptr);
    EXPECT_FLOAT_EQ(t.frames.back().alpha, 1);  // the caller starts the next load
}

TEST(SceneControl, RestartFromAPausedGameEndsInSceneZeroUnpausedInModeZero) {
    SceneWorld t;
    t.start();
    SceneControl::LoadScene(1, ScreenFadeMode::Fade);
    ASSERT_TRUE(t.runUntilIdle());
    MainControl::GameMode(1);
    t.step();
    t.chord({"Escape"});
    ASSERT_TRUE(MainControl::GamePaused);
    ASSERT_EQ(t.w().time().timeScale(), 0);
    t.frames.clear();
    t.chord({"F7"});
    EXPECT_FLOAT_EQ(t.frames[0].alpha, 1);  // black at once
    ASSERT_TRUE(t.runUntilIdle());
    EXPECT_EQ(t.w().activeScene(), 0);
    EXPECT_NE(t.w().find("prop0"), nullptr);
    EXPECT_FALSE(MainControl::GamePaused);
    EXPECT_EQ(MainControl::gameMode, 0);
    EXPECT_FLOAT_EQ(t.w().time().timeScale(), 1);
    EXPECT_FLOAT_EQ(t.frames.back().alpha, 0);
    t.step();
    EXPECT_FALSE(MainControl::isLoading);
}

TEST(SceneControl, AnInactiveLoaderRegistersNothingAndRefusesLoads) {
    SceneWorld t;
    World& w = t.w();
    GameObject* g = w.createObject("Loader");
    // the field is set before awake, as scene data would
    w.setObjectActive(*g, false);
    auto* sc = g->addComponent<SceneControl>();
    sc->isActive = false;
    w.setObjectActive(*g, true);
    EXPECT_EQ(SceneControl::current, nullptr);
    SceneControl::LoadScene(1);
    sc->loadScene(1, -1, -1, -1, ScreenFadeMode::NoFade, LoadingMode::HideLoading);
    EXPECT_FALSE(sc->isLoading);
    for (int i = 0; i < 10; ++i) t.step();
    EXPECT_EQ(w.activeScene(), -1);
}
