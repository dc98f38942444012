// The user settings: what a stored file gives the statics, the sound controller and the store,
// resets by block, the sounds of the setters, and the values kept across a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "settings_world.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/settings_store.h"
#include "platform/core/template.h"
#include "player/input_gui_button.h"
#include "player/inputs.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "text/settings_control.h"
#include "text/string_data_base.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "shell/ads_control.h"
#include "shell/an_control.h"
#include "shell/main_control.h"
#include "weapons/weapon_control.h"
#include "platform/core/input_script.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

// Loads the settings controllers into a fresh world per check and compares the static settings
// with the sound controller, the store and the screen's widgets. Values flow from the stored file
// through a range check into the statics, then on to the sound controller and back into the store.
// The statics outlive a world, so tests that build a World themselves reset them first, then
// instantiate the controllers and step once before looking at results. Here the member defaults
// are what a desktop gets from an empty store, so a case names just the fields that differ, in
// declaration order.
struct Expected {
    bool muteSound = false;
    float master = 1, music = 0.5f;
    bool muteMusic = false, typeSound = true, vSync = false;
    int texture = 0, shadow = 1, aa = 1;
    bool autoHide = true;
    int verb = 2;
    bool floating = false, crossHair = true;
};

// One row of the load test: fill writes the raw stored contents that the load has to cope with,
// phone picks which set of defaults applies, and e is the outcome after checking.
struct Case {
    const char* name;
    bool phone;
    std::function<void(SettingsStore&)> fill;
    Expected e;
};

}  // namespace

TEST(UserSettings, StoredContentsGiveTheCheckedValuesToTheStaticsAndTheSoundController) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Volumes and whole numbers are checked differently. A volume outside 0 to 1 is clamped, so -1
    // gives 0 and 2 gives 1, while NaN has no nearest end and takes the default. An out-of-range
    // whole number is not clamped but replaced by the platform's default.
    const Case cases[] = {
        {"nothing stored, desktop", false, [](SettingsStore&) {}, {}},
        {"nothing stored, phone", true, [](SettingsStore&) {},
         {.vSync = true, .shadow = 3, .aa = 0, .verb = 3}},
        {"valid values", false,
         [](SettingsStore& s) {
             // Every value in this row differs from its desktop default, so a key that the load
             // ignored or mixed up with another would show. The expected row further down is
             // positional and has to follow the field order of Expected.
             s.setInt("muteSound", 1), s.setFloat("masterVolume", 0.3f), s.setFloat("musicVolume", 0.2f);
             s.setInt("muteMusic", 1), s.setInt("typeSound", 0), s.setInt("vSync", 1);
             s.setInt("textureSize", 2), s.setInt("shadowQuality", 4), s.setInt("antiAliasing", 3);
             s.setInt("autoHide", 0), s.setInt("verbSize", 4), s.setInt("floatingIcons", 1);
             s.setInt("showCrossHair", 0);
         },
         {true, 0.3f, 0.2f, true, false, true, 2, 4, 3, false, 4, true, false}},
        {"volumes NaN and -1", false,
         [nan](SettingsStore& s) { s.setFloat("masterVolume", nan), s.setFloat("musicVolume", -1); },
         {.master = 1, .music = 0}},
        {"volume 2 clamps", false, [](SettingsStore& s) { s.setFloat("masterVolume", 2), s.setFloat("musicVolume", 2); },
         {.master = 1, .music = 1}},
        {"out-of-range ints", false,
         [](SettingsStore& s) {
             // These sit just past or well past the accepted ranges: shadowQuality 4 and
             // antiAliasing 3 are accepted in the row of valid values, 5 and 4 are not.
             // shadowQuality 5 therefore gives 1, not 4, and verbSize -1 gives 2, not 0. A flag is
             // held to its range too, so muteSound 7 reads as false rather than as "not zero".
             s.setInt("textureSize", 9), s.setInt("shadowQuality", 5), s.setInt("antiAliasing", 4);
             s.setInt("verbSize", -1), s.setInt("muteSound", 7);
         },
         {}},
        {"shadow -2 on a phone takes the phone default", true, [](SettingsStore& s) { s.setInt("shadowQuality", -2); },
         {.vSync = true, .shadow = 3, .aa = 0, .verb = 3}},
        {"wrong types count as missing", false,
         [](SettingsStore& s) {
             // The store does not convert between types. The text "0.3", a float under a
             // whole-number key and a whole number under a float key are all treated as absent, so
             // musicVolume 0 written as an int gives the default 0.5 and not silence.
             s.setString("masterVolume", "0.3"), s.setFloat("shadowQuality", 3), s.setString("vSync", "1");
             s.setInt("musicVolume", 0);
         },
         {}},
        {"auto-hide is stored as autoHide", false, [](SettingsStore& s) { s.setInt("autoHideInv", 0); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsWorld sw(c.fill, c.phone);
        ASSERT_NE(sw.snd, nullptr);
        const Expected& e = c.e;
        // This flag decides which defaults fill the gaps: with nothing stored, shadowQuality is 3
        // on a phone and 1 on a desktop.
        EXPECT_EQ(SettingsControl::android, c.phone);
        EXPECT_EQ(SettingsControl::muteSound, e.muteSound);
        EXPECT_FLOAT_EQ(SettingsControl::masterVolume, e.master);
        EXPECT_FLOAT_EQ(SettingsControl::musicVolume, e.music);
        EXPECT_EQ(SettingsControl::muteMusic, e.muteMusic);
        EXPECT_EQ(SettingsControl::typeSound, e.typeSound);
        EXPECT_EQ(SettingsControl::vSync, e.vSync);
        EXPECT_EQ(SettingsControl::textureSize, e.texture);
        EXPECT_EQ(SettingsControl::shadowQuality, e.shadow);
        EXPECT_EQ(SettingsControl::antiAliasing, e.aa);
        // Despite its name the static has the same sense as the stored key autoHide: 1 in the
        // store is true here. A value under the key autoHideInv is not read, which is why the last
        // row, storing 0 there, still expects true.
        EXPECT_EQ(SettingsControl::autoHideInv, e.autoHide);
        EXPECT_EQ(SettingsControl::verbSize, e.verb);
        EXPECT_EQ(SettingsControl::floatingIcons, e.floating);
        EXPECT_EQ(SettingsControl::showCrossHair, e.crossHair);
        // what the sound controller received
        EXPECT_EQ(sw.snd->soundMute, e.muteSound);
        EXPECT_FLOAT_EQ(sw.snd->soundVolume, e.master);
        // The master volume reaches the world's listener as well as the controller's own field,
        // and the two have to agree.
        EXPECT_FLOAT_EQ(AudioListener::volume(sw.w), e.master);
        EXPECT_FLOAT_EQ(sw.snd->musicVolume, e.music);
        // The music source gets the plain music volume, not its product with the master volume.
        // With 0.3 and 0.2 stored the source is at 0.2, not 0.06; multiplying here as well would
        // apply the master volume twice, since the listener already carries it.
        EXPECT_FLOAT_EQ(sw.snd->musicSource->volume, e.music);
        EXPECT_EQ(sw.snd->musicMute, e.muteMusic);
        // the checked value is what the store holds now
        const SettingsStore& s = sw.w.settings();
        // The fallback -5 lies outside the accepted ranges, so a key the load failed to write back
        // cannot pass by chance. This holds for empty stores too: the defaults end up as stored
        // values.
        EXPECT_FLOAT_EQ(s.getFloat("masterVolume", -5), e.master);
        EXPECT_EQ(s.getInt("shadowQuality", -5), e.shadow);
        EXPECT_EQ(s.getInt("autoHide", -5), e.autoHide ? 1 : 0);
        EXPECT_FALSE(SettingsControl::firstTimeSettings);
        EXPECT_EQ(sw.guiSounds(), 0);  // nothing sounds during the first load
    }
}

// Block 1 covers the sound values, 2 the video values and 3 the other ones, while 0 resets across
// the blocks. The language belongs to none of them and has to survive each call.
TEST(UserSettings, ResettingOneBlockLeavesTheOtherBlocksAndTheLanguage) {
    // The stored values are chosen away from their defaults (0.3 against 1, muted against not
    // muted, 4 against 1, 0 against 2), so a reset value can be told from one left alone.
    auto fill = [](SettingsStore& s) {
        s.setFloat("masterVolume", 0.3f), s.setInt("muteMusic", 1), s.setInt("shadowQuality", 4);
        s.setInt("verbSize", 0), s.setInt("CurrentLanguage", 2);
    };
    for (int block : {1, 2, 3}) {
        SCOPED_TRACE(block);
        SettingsWorld sw(fill);
        sw.settings->resetToDefault(block);
        EXPECT_FLOAT_EQ(SettingsControl::masterVolume, block == 1 ? 1.0f : 0.3f);
        // The stored value is muted and the default is not, so the music stays muted unless block
        // 1 is the one reset.
        EXPECT_EQ(SettingsControl::muteMusic, block != 1);
        EXPECT_EQ(SettingsControl::shadowQuality, block == 2 ? 1 : 4);
        EXPECT_EQ(SettingsControl::verbSize, block == 3 ? 2 : 0);
        EXPECT_EQ(sw.w.settings().getInt("CurrentLanguage", -1), 2);
        // A reset has to reach the sound controller as well as the static: 1 after block 1, still
        // 0.3 after the other two.
        EXPECT_FLOAT_EQ(sw.snd->soundVolume, SettingsControl::masterVolume);
    }
    SettingsWorld sw(fill);
    sw.settings->resetToDefault(0);
    EXPECT_FLOAT_EQ(SettingsControl::musicVolume, 0.5f);
    EXPECT_EQ(SettingsControl::shadowQuality, 1);
    EXPECT_EQ(sw.w.settings().getInt("CurrentLanguage", -1), 2);
}

// The sound count is never set back, so each expected number is the previous one plus what the
// last setter added. Only the music volume adds nothing to it, because its sample plays elsewhere.
TEST(UserSettings, SettersClickOnceAndVolumeSlidersPlaySamplesAtTheNewLevel) {
    SettingsWorld sw([](SettingsStore&) {});
    ASSERT_EQ(sw.guiSounds(), 0);
    sw.settings->setMuteSound(true);  // the click before the change is heard
    EXPECT_EQ(sw.guiSounds(), 1);
    EXPECT_TRUE(sw.snd->soundMute);
    sw.settings->setMuteSound(false);  // the click after it is heard
    EXPECT_EQ(sw.guiSounds(), 2);
    sw.settings->setShadowQuality(2);
    EXPECT_EQ(sw.guiSounds(), 3);
    sw.settings->setMasterVolume(0.4f);  // the effect sound as a sample, not a click
    EXPECT_EQ(sw.guiSounds(), 4);
    EXPECT_FLOAT_EQ(AudioListener::volume(sw.w), 0.4f);
    sw.settings->setMusicVolume(0.25f);  // a music sample on the music source
    EXPECT_EQ(sw.guiSounds(), 4);
    // The sample goes through the music source itself, so it is heard at the level just set, here
    // 0.25.
    EXPECT_EQ(sw.snd->musicSource->voice()->oneShotCount(), 1);
    EXPECT_FLOAT_EQ(sw.snd->musicSource->volume, 0.25f);
}

// Two worlds share one file, and the statics are reset between them. Without that reset the second
// world could appear to load values that had merely stayed in memory.
TEST(UserSettings, ValuesAndARebindSurviveARestartOfTheProgram) {
    const std::string file = tempFile("restart");
    {
        resetStatics();
        World w(WorldOptions{.settingsFile = file});
        w.instantiate(Template::load("shell/controllers"));
        w.step(kFrame);
        ASSERT_NE(SettingsControl::instance, nullptr);
        ASSERT_NE(Inputs::instance, nullptr);
        SettingsControl::instance->setShadowQuality(3);
        SettingsControl::instance->setMusicVolume(0.7f);
        GameObject* b = w.createObject("BindR");
        auto* btn = b->addComponent<InputGuiButton>();
        btn->keyString = "R";
        // saveKey receives a key code but no binding; the binding comes from the current button,
        // whose keyString names it. Both have to be set before the call.
        InputGuiButton::current = btn;
        Inputs::instance->saveKey(static_cast<int>(KeyCode::P));
        w.quit();  // the store is written when the game quits
    }
    resetStatics();
    // The static is back at its default here, so finding P in the second world proves that it came
    // from the file.
    EXPECT_EQ(Inputs::R, 114);
    {
        World w(WorldOptions{.settingsFile = file});
        w.instantiate(Template::load("shell/controllers"));
        w.step(kFrame);
        EXPECT_EQ(SettingsControl::shadowQuality, 3);
        EXPECT_FLOAT_EQ(SettingsControl::musicVolume, 0.7f);
        EXPECT_EQ(Inputs::R, static_cast<int>(KeyCode::P));
    }
    resetStatics();
    std::filesystem::remove(file);
}

TEST(UserSettings, TheScreenOpensFromAnywhereShowsItsPagesAndWritesTheStoreWhenClosed) {
    const std::string file = tempFile("screen");
    resetStatics();
    {
        World w(WorldOptions{.settingsFile = file});
        w.instantiate(Template::load("shell/controllers"));
        w.step(kFrame);
        SettingsControl* sc = SettingsControl::instance;
        ASSERT_NE(sc, nullptr);
        // The panels are looked at through these references below, so a missing one has to end the
        // test here rather than crash it.
        ASSERT_TRUE(sc->settingsCanvas && sc->audioPanel && sc->videoPanel && sc->otherPanel && sc->inputPCPanel);
        EXPECT_FALSE(SettingsControl::IsOpen());
        SettingsControl::OpenMenu();
        EXPECT_TRUE(SettingsControl::IsOpen());
        EXPECT_TRUE(sc->audioPanel->activeInHierarchy());
        // the widgets show the loaded values
        ASSERT_TRUE(sc->musicVolumeSlider && sc->shadowQualityDropDown);
        EXPECT_FLOAT_EQ(sc->musicVolumeSlider->value, 0.5f);
        EXPECT_EQ(sc->shadowQualityDropDown->value, 1);
        // The dropdown's index is the stored value itself, so five entries stand for 0 to 4.
        // Adding or reordering entries changes what existing files mean.
        EXPECT_EQ(sc->shadowQualityDropDown->options.size(), 5u);

        // On a desktop this page shows the key bindings; with the phone simulation the same call
        // opens the touch layout editor instead.
        sc->click_Controls();
        EXPECT_FALSE(sc->audioPanel->activeInHierarchy());
        EXPECT_TRUE(sc->inputPCPanel->activeInHierarchy());
        // one binding button per binding, each showing its key
        ASSERT_NE(Inputs::instance, nullptr);
        EXPECT_EQ(Inputs::instance->guiButtons.size(), Inputs::bindings().size());
        for (const auto& ref : Inputs::instance->guiButtons) {
            ASSERT_TRUE(ref);
            ASSERT_TRUE(ref->guiKeyText);
            EXPECT_FALSE(ref->guiKeyText->text.empty()) << ref->keyString;
        }
        sc->click_Video();
        EXPECT_TRUE(sc->videoPanel->activeInHierarchy());
        EXPECT_FALSE(sc->inputPCPanel->activeInHierarchy());

        // a widget change writes its key, but the file only when the screen closes
        sc->shadowQualityDropDown->setValue(3);
        EXPECT_EQ(SettingsControl::shadowQuality, 3);
        // A second store opened on the same path sees what is on disk, not the live store's
        // memory. The fallback -1 also passes, since the key may not be in the file yet.
        EXPECT_NE(SettingsStore(file).getInt("shadowQuality", -1), 3);
        SettingsControl::CloseMenu();
        EXPECT_FALSE(SettingsControl::IsOpen());
    }
    SettingsStore reread(file);
    // No quit is called in this test, unlike the restart test, so closing the screen is the step
    // that has to bring the 3 into the file.
    EXPECT_EQ(reread.getInt("shadowQuality", -1), 3);
    resetStatics();
    std::filesystem::remove(file);
}

TEST(UserSettings, NothingElseTakesThePointerOverTheOpenScreen) {
    // The advert button floats over every screen (and over the settings' Close button): hidden while
    // the settings are open. The pause menu stays behind the settings, but makes way for the touch
    // layout editor, which is used where the game is played.
    resetStatics();
    // Set after the statics are reset and before the controllers load, so that they start up as on
    // a phone and click_Controls leads to the touch layout editor.
    SettingsControl::simulateAndroidRequested = true;
    World w;
    w.settings().setInt("CurrentLanguage", 0);  // no first-run panels
    w.settings().setInt("WCconfigFirstTime", 1);
    w.instantiate(Template::load("shell/controllers"));
    w.step(kFrame);
    SettingsControl* sc = SettingsControl::instance;
    ASSERT_TRUE(sc && GuiControl::current && AdsControl::current);
    ASSERT_FALSE(AdsControl::current->enableAtStart.empty());
    const Ref<GameObject> advert = AdsControl::current->enableAtStart[0];
    ASSERT_TRUE(advert && advert->activeInHierarchy());
    // The pass from play matters as much as the one from the pause menu: closing the editor or the
    // settings must bring the pause menu back only if it was open before, never open it by itself.
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "from the pause menu" : "from play");
        if (paused) {
            MainControl::GameMode(1);  // in play
            MainControl::PauseGame();
        }
        ASSERT_EQ(GuiControl::IsPauseMenuOpen(), paused);
        SettingsControl::OpenMenu();
        EXPECT_FALSE(advert->activeInHierarchy());
        EXPECT_EQ(GuiControl::IsPauseMenuOpen(), paused) << "behind the settings panel";
        sc->click_Controls();
        ASSERT_TRUE(SettingsControl::IsAndroidControlsOpen());
        EXPECT_FALSE(GuiControl::IsPauseMenuOpen()) << "while the touch layout is edited";
        sc->closeAndroidControls();
        // From a paused game the menu goes open, hidden during the editor, then open again, while
        // the settings screen stays up. From play it is closed at each of these points.
        EXPECT_EQ(GuiControl::IsPauseMenuOpen(), paused) << "back with the settings panel";
        sc->click_Controls();
        // Skips closeAndroidControls, so CloseMenu has to undo what the editor did as well: the
        // pause menu returns and so does the advert.
        SettingsControl::CloseMenu();  // straight from the editor
        EXPECT_EQ(GuiControl::IsPauseMenuOpen(), paused);
        EXPECT_TRUE(advert->activeInHierarchy());
        // PauseGame toggles, so this second call ends the pause and the pass finishes with the
        // menu closed.
        if (paused) MainControl::PauseGame();
        EXPECT_FALSE(GuiControl::IsPauseMenuOpen());
    }
    MainControl::GameMode(0);
    resetStatics();
}

TEST(UserSettings, ChoosingALanguageShowsOnlyItsMarkAndReloadsTheScreensTexts) {
    resetStatics();
    World w;
    w.instantiate(Template::load("shell/controllers"));
    // The translated texts come from this second template; the controllers alone are not enough
    // for the checks on the title and the dropdown.
    w.instantiate(Template::load("ui/string_data_base"));
    w.step(kFrame);
    SettingsControl* sc = SettingsControl::instance;
    ASSERT_NE(sc, nullptr);
    SettingsControl::OpenMenu();
    sc->click_Other();
    sc->setLanguage(2);
    EXPECT_EQ(w.settings().getInt("CurrentLanguage", -1), 2);
    // Index 2 is Russian, and choosing it has to switch the other two marks off as well as its own
    // on.
    EXPECT_FALSE(sc->englishSelect->activeSelf());
    EXPECT_FALSE(sc->portuguesSelect->activeSelf());
    EXPECT_TRUE(sc->russianSelect->activeSelf());
    Transform* title = sc->gameObject().transform().find("Canvas/Panel/Title");
    ASSERT_NE(title, nullptr);
    // The screen is already open when the language changes, so its texts have to be reloaded in
    // place, without closing and reopening.
    EXPECT_EQ(title->gameObject().getComponent<Text>()->text, "НАСТРОЙКИ");
    // Dropdown entries are translated along with plain labels. This one reads "off", so the
    // highest shadowQuality, 4, means no shadows; a larger number is not better quality.
    EXPECT_EQ(sc->shadowQualityDropDown->options[4].text, "Выкл.");
    sc->setLanguage(7);  // no such language: nothing changes
    EXPECT_EQ(w.settings().getInt("CurrentLanguage", -1), 2);
    SettingsControl::CloseMenu();
    resetStatics();
}

TEST(UserSettings, DisplayModesGiveOneResolutionPerSizeAndTheStoredChoiceIsShownWhenListed) {
    using window::DisplayMode;
    // The modes are grouped by size with the highest rate first in each group. Collapsing keeps
    // the first of a size, so this order is what makes it the fastest one.
    const std::vector<DisplayMode> modes = {{2560, 1440, 144}, {2560, 1440, 60}, {1920, 1080, 120},
                                            {1920, 1080, 60},  {1920, 1080, 30}, {1280, 720, 60}};
    const auto kept = SettingsControl::collapseModes(modes);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[1].width, 1920);
    // modeIndex points into the full list, not the collapsed one: 1920x1080 is entry 1 of the kept
    // sizes but its mode is entry 2 of the six. Mixing the two would pick 2560x1440 at 60.
    EXPECT_EQ(kept[1].modeIndex, 2);  // the first (highest-rate) mode of that size
    EXPECT_EQ(kept[2].modeIndex, 5);

    struct Case {
        const char* name;
        int stored;  // -1: nothing stored
        int shown;
    };
    // The stored number is a dropdown index in which 0 is "Default", so the kept sizes start at 1
    // and a stored 2 means 1920x1080. With three sizes 0 to 3 are valid; 9 and -4 fall back to 0.
    const Case cases[] = {{"nothing stored", -1, 0}, {"a listed one", 2, 2}, {"beyond the list", 9, 0}, {"negative", -4, 0}};
    // The function refers to the local list instead of copying it, so it must not outlive this
    // test and is cleared at the end. It has to be in place before the controllers load, as the
    // dropdown is filled from it.
    SettingsControl::displayModesSource = [&] { return modes; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStatics();
        World w;
        // Writing nothing for -1 leaves the key truly absent, which is a different case from a
        // stored negative number; that one is covered by -4.
        if (c.stored != -1) w.settings().setInt("screenResolution", c.stored);
        w.instantiate(Template::load("shell/controllers"));
        w.step(kFrame);
        SettingsControl* sc = SettingsControl::instance;
        ASSERT_NE(sc, nullptr);
        ASSERT_TRUE(sc->resolutionDropDown);
        const auto& options = sc->resolutionDropDown->options;
        ASSERT_EQ(options.size(), 4u);
        EXPECT_EQ(options[0].text, "Default");
        EXPECT_EQ(options[1].text, "2560x1440");
        EXPECT_EQ(options[3].text, "1280x720");
        EXPECT_EQ(sc->resolutionDropDown->value, c.shown);
        EXPECT_EQ(SettingsControl::screenResolution, c.shown);
    }
    SettingsControl::displayModesSource = nullptr;
    resetStatics();
}

namespace {
/// The persistent controllers on `w`, with the first-time panels on (as the menu scene has them)
/// or with the difficulty panel removed.
SettingsControl* startFirstRun(World& w, bool withConfigPanel = true) {
    w.instantiate(Template::load("shell/controllers"));
    SettingsControl* sc = SettingsControl::instance;
    if (!sc) return nullptr;
    // The flag and the panel have to be changed between instantiate, which sets the instance, and
    // the step, in which the controller starts and decides which panels to show.
    sc->firstRun = true;
    if (!withConfigPanel) sc->ConfigFirstTimePanel = nullptr;
    w.step(kFrame);
    return sc;
}
}  // namespace

TEST(UserSettings, FirstRunAsksTheLanguageThenTheDifficultyAndHoldsThePauseMeanwhile) {
    const std::string file = tempFile("first_run");
    resetStatics();
    {
        World w(WorldOptions{.settingsFile = file});
        SettingsControl* sc = startFirstRun(w);
        ASSERT_NE(sc, nullptr);
        ASSERT_NE(WeaponControl::current, nullptr);
        EXPECT_TRUE(SettingsControl::WaitingLanguage);
        EXPECT_TRUE(sc->languageFirstTimePanel->activeInHierarchy());
        EXPECT_FALSE(sc->settingsPanel->activeInHierarchy());
        // The script counts absolute frames, so the tap is placed one past the current count: at a
        // count of 1 it becomes "f2 tap Escape". The three frames that follow then include it.
        w.setInputScript(InputScript::parse("f" + std::to_string(w.time().frameCount() + 1) + " tap Escape\n").value());
        w.runFrames(3, kFrame);
        EXPECT_FALSE(MainControl::GamePaused);  // Escape does not pause while the panels wait

        // The same setter serves the settings page and the first run. Here it also ends the
        // language wait and hands over to the difficulty panel, so there is no moment between the
        // two when neither wait is set.
        sc->setLanguage(1);
        EXPECT_FALSE(SettingsControl::WaitingLanguage);
        EXPECT_TRUE(SettingsControl::WaitingConfig);
        EXPECT_FALSE(sc->languageFirstTimePanel->activeInHierarchy());
        EXPECT_TRUE(sc->ConfigFirstTimePanel->activeInHierarchy());

        sc->closeConfigFirstTime(1);  // "Balanced"
        EXPECT_FALSE(SettingsControl::WaitingConfig);
        EXPECT_FALSE(sc->settingsCanvas->activeInHierarchy());
        EXPECT_TRUE(WeaponControl::current->autoCycle);
        EXPECT_TRUE(WeaponControl::current->realBallistics);
        // This key records that the difficulty was chosen. Together with the stored language it
        // keeps the panels away at the next start.
        EXPECT_TRUE(w.settings().hasKey(WeaponControl::kConfigFirstTimeKey));
        w.quit();
    }
    resetStatics();
    {
        World w(WorldOptions{.settingsFile = file});
        SettingsControl* sc = startFirstRun(w);
        ASSERT_NE(sc, nullptr);
        // startFirstRun asks for the first-run panels again here, so it is the two stored answers
        // that suppress them, not a missing request.
        EXPECT_FALSE(SettingsControl::WaitingLanguage || SettingsControl::WaitingConfig);
        EXPECT_FALSE(sc->settingsCanvas->activeInHierarchy());
        EXPECT_EQ(w.settings().getInt("CurrentLanguage", -1), 1);
    }
    resetStatics();
    std::filesystem::remove(file);
}

TEST(UserSettings, FirstRunWithoutADifficultyPanelAppliesSimulation) {
    resetStatics();
    World w;
    // Language 0 is a real choice and not "nothing stored", so the language panel is skipped and
    // the run goes straight to the difficulty.
    w.settings().setInt("CurrentLanguage", 0);
    SettingsControl* sc = startFirstRun(w, false);
    ASSERT_NE(sc, nullptr);
    ASSERT_NE(WeaponControl::current, nullptr);
    // With no panel to answer, waiting for the difficulty would never end. The choice is applied
    // at once instead: autoCycle and autoReload off, realBallistics on, and the key written as if
    // it had been answered.
    EXPECT_FALSE(SettingsControl::WaitingLanguage || SettingsControl::WaitingConfig);
    EXPECT_FALSE(WeaponControl::current->autoCycle);
    EXPECT_FALSE(WeaponControl::current->autoReload);
    EXPECT_TRUE(WeaponControl::current->realBallistics);
    EXPECT_TRUE(w.settings().hasKey(WeaponControl::kConfigFirstTimeKey));
    resetStatics();
}

// The persistent controllers give the local analytics service our privacy page, an address the
// opener accepts, and the privacy button on the settings' Other page opens it.
TEST(UserSettings, ThePrivacyButtonOpensOurDataPrivacyPage) {
    resetStatics();
    // Both services go in before the controllers load, because the controllers hand the privacy
    // page to the analytics service that is installed at that time.
    services::installAnalytics(std::make_unique<services::LocalAnalytics>());
    auto rec = std::make_unique<services::RecordingWebOpener>();
    // Ownership moves to the service registry in the next call, so this plain pointer is kept for
    // reading the recorded addresses. It is valid only while that opener stays installed.
    services::RecordingWebOpener* opener = rec.get();
    services::installWebOpener(std::move(rec));
    {
        World w;
        w.instantiate(Template::load("shell/controllers"));
        w.step(kFrame);
        ASSERT_NE(AnControl::current, nullptr);
        Result<std::string> url = services::analytics().privacyPageUrl();
        ASSERT_TRUE(url) << url.error();
        EXPECT_TRUE(services::checkWebAddress(url.value())) << url.value();
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(url.value().rfind("https://", 0), 0u);
        SettingsControl* sc = SettingsControl::instance;
        ASSERT_NE(sc, nullptr);
        SettingsControl::OpenMenu();
        sc->click_Other();
        Transform* t = sc->transform().find("Canvas/Panel/Other/Privacy");
        ASSERT_NE(t, nullptr);
        // The button has to be active in the hierarchy, which needs both the open menu and the
        // Other page selected first.
        ASSERT_TRUE(t->gameObject().activeInHierarchy());
        Button* b = t->gameObject().getComponent<Button>();
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->click());
        // One click must open exactly one page, and the count also guards the access to the first
        // entry.
        ASSERT_EQ(opener->opened.size(), 1u);
        EXPECT_EQ(opener->opened[0], url.value());
        Text* label = t->find("Label")->gameObject().getComponent<Text>();
        EXPECT_EQ(label->text, "Privacy policy");
    }
    // The services are global and outlast the world, so they are taken out after its scope has
    // closed, leaving nothing behind for later tests.
    services::installAnalytics(nullptr);
    services::installWebOpener(nullptr);
    resetStatics();
}
