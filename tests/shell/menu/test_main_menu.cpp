// The main menu in a small build list: scene 0 is a menu with two splash logos and scrolling
// credits, scene 1 an empty place to start a new game in. Both carry the scene loader.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "shell/main_control.h"
#include "shell/main_menu.h"
#include "shell/scene_control.h"
#include "shell/screen_fade.h"
#include "text/settings_control.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace tarvex::test {
namespace {

// The null between the two logos tests that an empty slot is skipped. Credits starts active so
// that a test can see the menu hide it. CREDITS is replaced by the path of a real file before the
// scene is written.
constexpr const char* kMenu = R"({"name": "Menu", "objects": [
  {"template": "shell/scene_control"},
  {"name": "Main", "components": [{"type": "MainControl"}]},
  {"name": "UI", "components": [{"type": "Canvas"},
      {"type": "MainMenu", "newGameScene": 1, "newGameWorld": 0, "newGameLevel": 2, "newGameEnter": 3,
       "startTime": 0.5, "splashTime": 1, "splashPanel": "UI/Splash", "splashLogos": ["UI/Splash/Logo0", null, "UI/Splash/Logo1"],
       "versionTxt": "UI/Menu/Version", "creditsTxt": "UI/Credits/Area/Text", "creditsTxtFile": "CREDITS",
       "mainMenuPanel": "UI/Menu", "continueButton": "UI/Menu/Continue", "creditsPanel": "UI/Credits",
       "creditsScrollArea": "UI/Credits/Area", "creditsScrollBar": "UI/Credits/Bar"}],
   "children": [
    {"name": "Splash", "active": false, "children": [{"name": "Logo0", "active": false}, {"name": "Logo1", "active": false}]},
    {"name": "Menu", "active": false, "children": [
      {"name": "Version", "components": [{"type": "Text"}]},
      {"name": "Continue", "components": [{"type": "Image"}, {"type": "Button"}]}]},
    {"name": "Credits", "active": true, "children": [
      {"name": "Area", "components": [{"type": "RectLayout"}],
       "children": [{"name": "Text", "components": [{"type": "RectLayout"}, {"type": "Text"}]}]},
      {"name": "Bar", "components": [{"type": "Image"}, {"type": "Scrollbar"}]}]}
   ]}
]})";

// Has no level registry, which the new game test relies on.
constexpr const char* kPlace = R"({"name": "Place", "objects": [
  {"template": "shell/scene_control"}, {"name": "Main", "components": [{"type": "MainControl"}]}, {"name": "here"}]})";

struct MenuWorld : TestWorld {
    TempFolder files{"menu"};
    std::unique_ptr<World> world;
    std::vector<std::string> shown;  ///< the logo in view, each time it changes ("" none)

    MenuWorld() {
        MainControl::ResetStatics();
        SceneControl::hooks = {};
        // Static, and cleared once a menu has run, so without this only the first test of a
        // process would see the logos.
        MainMenu::firstTime = true;
        std::string menu = kMenu;
        // The search is case-sensitive, so it passes over the creditsTxt fields and the Credits
        // objects and hits only the seven-letter marker.
        menu.replace(menu.find("CREDITS"), 7, files.write("credits.txt", "Credits\nline\nline\n"));
        // The list order gives the build indices: the menu is 0 and the place is 1, the value of
        // newGameScene.
        world = std::make_unique<World>(
            WorldOptions{.scenes = {files.write("menu.json", menu), files.write("place.json", kPlace)}});
        drive(*world);
        // No steps are run here, so tests can watch the splash from its first frame.
        world->loadSceneNow(0);
    }
    ~MenuWorld() override {
        world.reset();
        MainControl::ResetStatics();
        SceneControl::hooks = {};
        SettingsControl::instance = nullptr;
        SettingsControl::WaitingLanguage = SettingsControl::WaitingConfig = false;
    }
    // Looks the root up anew on each call, because a reload replaces the objects. Gives null when
    // the open scene has no UI, as in scene 1 or during a load.
    GameObject* find(const std::string& path) const {
        GameObject* ui = world->find("UI");
        if (!ui) return nullptr;
        Transform* t = ui->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // Counts the parents too: a logo under a hidden splash panel is not in view. A missing object
    // counts as inactive.
    bool active(const std::string& path) const {
        GameObject* g = find(path);
        return g && g->activeInHierarchy();
    }
    MainMenu& menu() const { return *world->findObjectOfType<MainMenu>(); }
    // Gives -1 without a fader, so a check for an alpha near 0 cannot pass by its absence.
    float alpha() const { return ScreenFade::current ? ScreenFade::current->alpha() : -1; }
    void afterStep() override {
        std::string now = active("Splash/Logo0") ? "Logo0" : active("Splash/Logo1") ? "Logo1" : "";
        // Keeps changes only: frames "", "", Logo0, Logo0, Logo1 are stored as "", Logo0, Logo1.
        // The first frame after a clear is stored whatever it shows.
        if (shown.empty() || shown.back() != now) shown.push_back(now);
    }
    void run(float seconds) {
        // Counts 60 steps to the second, so run(19) makes 1140; a fraction of a step is dropped.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) step();
    }
    /// Steps until the scene load under way has ended, and at least a second.
    void finishLoad() {
        // The first 60 steps ignore IsLoading(), so a load that begins some frames after the
        // request is not taken for finished.
        for (int i = 0; i < 3000 && (i < 60 || SceneControl::IsLoading()); ++i) step();
    }
};

TEST(MainMenuTest, HeldWhileTheSettingsWaitForAFirstTimeChoice) {
    // Each flag must hold the menu by itself, so each gets a fresh world.
    for (bool* flag : {&SettingsControl::WaitingLanguage, &SettingsControl::WaitingConfig}) {
        MenuWorld w;
        // The menu scene has no settings component, so the test adds one and sets the instance by
        // hand.
        w.world->findObjectOfType<MainControl>()->gameObject().addComponent<SettingsControl>();
        SettingsControl::instance = w.world->findObjectOfType<SettingsControl>();
        *flag = true;
        // Long enough for the logos and the menu to appear if nothing held them; the next test has
        // its menu up after nine seconds.
        w.run(10);
        EXPECT_FALSE(w.active("Menu"));
        EXPECT_EQ(w.shown, (std::vector<std::string>{""}));
        *flag = false;
        w.run(12);
        EXPECT_TRUE(w.active("Menu"));
        EXPECT_EQ(w.shown.back(), "");
    }
}

TEST(MainMenuTest, LogosInOrderOncePerRunThenTheMenu) {
    MenuWorld w;
    // Read before any step, so the version text must be filled in by the load itself.
    EXPECT_EQ(w.find("Menu/Version")->getComponent<Text>()->text, "0.1 ");
    w.run(1.0f);
    EXPECT_FALSE(MainMenu::firstTime);
    EXPECT_FALSE(w.active("Credits"));
    w.run(8);
    // each logo is hidden by the frame its successor shows; the empty slot is skipped
    EXPECT_EQ(w.shown, (std::vector<std::string>{"", "Logo0", "Logo1", ""}));
    EXPECT_TRUE(w.active("Menu"));
    EXPECT_FALSE(w.active("Menu/Continue"));
    EXPECT_NEAR(w.alpha(), 0, 1e-4);

    // the restart key back to the menu: no logos again
    MainControl::GameMode(1);
    w.press("F7");
    // Drops the logos of the first run, so that what follows records the reloaded menu alone.
    w.shown.clear();
    w.finishLoad();
    w.run(10);
    EXPECT_EQ(w.world->activeScene(), 0);
    EXPECT_EQ(w.shown, (std::vector<std::string>{""}));
    EXPECT_TRUE(w.active("Menu"));
    EXPECT_NEAR(w.alpha(), 0, 1e-4);
}

TEST(MainMenuTest, CreditsScrollToTheBottomInTwentySecondsAndEscapeClosesThem) {
    MenuWorld w;
    // Set before the first step, so that the splash never starts and the menu is up within five
    // seconds.
    w.menu().skipSplash = true;
    w.run(5);
    ASSERT_TRUE(w.active("Menu"));
    EXPECT_EQ(w.find("Credits/Area/Text")->getComponent<Text>()->text, "Credits\nline\nline\n");
    EXPECT_GT(w.find("Credits/Area")->getComponent<RectLayout>()->sizeDelta.y, 0.0f) << "the area fits the text";
    Scrollbar* bar = w.find("Credits/Bar")->getComponent<Scrollbar>();

    w.menu().showCredits();
    EXPECT_TRUE(w.active("Credits"));
    w.run(19);
    // The bar runs from 1 at the top to 0 at the bottom. At an even pace over 20 seconds it stands
    // near 0.05 after 19, and at 0 after 20.2.
    EXPECT_GT(bar->value, 0.01f);
    w.run(1.2f);
    EXPECT_LE(bar->value, 0.001f);

    w.press("Escape");
    EXPECT_FALSE(w.active("Credits"));
    EXPECT_EQ(MainControl::GamePaused, false) << "menus are not paused";
    w.menu().showCredits();
    w.run(2);
    // Two of the 20 seconds leave the bar near 0.9; a scroll resumed from the bottom would fail
    // this.
    EXPECT_GT(bar->value, 0.85f) << "shown again from the top";
    // The same call closes the credits when they are open.
    w.menu().showCredits();
    EXPECT_FALSE(w.active("Credits"));
}

TEST(MainMenuTest, NewGameLoadsItsSceneAtItsWorldLevelAndEnterPoint) {
    MenuWorld w;
    w.run(1);
    // Calls the method directly, without waiting for the menu to appear.
    w.menu().newGame();
    w.finishLoad();
    EXPECT_EQ(w.world->activeScene(), 1);
    SceneControl* loader = SceneControl::current;
    ASSERT_NE(loader, nullptr);
    // no registry in that scene: the location is forgotten once it is open
    EXPECT_EQ(loader->sceneIndex, 1);
    EXPECT_EQ(loader->lastSceneIndex, 0);
    // The menu asked for world 0, so -1 shows that the value was cleared and not just never set.
    EXPECT_EQ(loader->worldIndex, -1);
    EXPECT_NEAR(w.alpha(), 0, 1e-4);
}

}  // namespace
}  // namespace tarvex::test
