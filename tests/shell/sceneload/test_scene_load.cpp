// The scripted scene action: waits, passes its six fields, then the after-steps.
#include <gtest/gtest.h>

#include "scene_fixture.h"
#include "scripting/scene_load.h"

using namespace tarvex;
using tarvex::test::SceneWorld;

TEST(SceneLoad, AfterItsWaitRequestsItsSceneWithItsOwnModes) {
    SceneWorld t;
    int initWorld = -2, initEnter = -2;
    SceneControl::hooks.initializeLevels = [&](bool fade) {
        if (fade) ScreenFade::FadeIn(2);
        initWorld = SceneControl::current->worldIndex;
        initEnter = SceneControl::current->enterIndex;
    };
    t.start();
    GameObject* g = t.w().createObject("Door");
    auto* a = g->addComponent<SceneLoad>();
    a->sceneIndex = 1;
    a->worldIndex = 2;
    a->enterIndex = 3;
    a->fadeMode = ScreenFadeMode::NoFade;
    a->loadingMode = LoadingMode::HideLoading;
    a->waitTime = 0.25f;
    a->runOnce = true;
    t.step();
    a->TriggerAction();
    EXPECT_TRUE(a->isRunning);
    a->TriggerAction();  // dropped while running
    for (int i = 0; i < 14; ++i) t.step();
    EXPECT_FALSE(SceneControl::IsLoading());
    t.step();
    EXPECT_TRUE(SceneControl::IsLoading());
    SceneControl* sc = SceneControl::current;
    EXPECT_EQ(sc->fade, ScreenFadeMode::NoFade);
    EXPECT_EQ(sc->loading, LoadingMode::HideLoading);
    t.step();
    // the door's scene is on its way out; before it goes the action finished its after-steps
    ASSERT_TRUE(t.runUntilIdle());
    EXPECT_EQ(t.w().activeScene(), 1);
    EXPECT_EQ(initWorld, 2);
    EXPECT_EQ(initEnter, 3);
    EXPECT_FLOAT_EQ(t.maxAlpha(), 0);
}

TEST(SceneLoad, RunOnceAndDisableOnCompleteWithoutALoader) {
    World w;
    GameObject* g = w.createObject("Trigger");
    auto* a = g->addComponent<SceneLoad>();
    a->runOnce = true;
    a->disableOnComplete = true;
    w.step(1.0f / 60);
    a->TriggerAction();  // no scene loader: the request goes nowhere, the action still completes
    w.step(1.0f / 60);
    w.step(1.0f / 60);
    EXPECT_FALSE(a->isRunning);
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(g->activeSelf());
}
