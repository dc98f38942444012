/*
 * Runs the title menu from a black screen to the player's choice. awake() fills in the version and
 * credits texts, and start() begins the music and the start-up routine, which waits for the
 * settings' first panels, shows the logos if they are due and fades the menu in. The buttons pass
 * the choice on to the save, scene, settings or career controllers. The credits use two routines,
 * one scrolling and one watching for Escape, whose ids are kept so that closing the panel can stop
 * them.
 */
#include "shell/main_menu.h"

#include <algorithm>

#include "career/game_progress.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "player/inputs.h"
#include "save/save_game_control.h"
#include "save/save_load_gui.h"
#include "shell/app_version.h"
#include "shell/scene_control.h"
#include "shell/screen_fade.h"
#include "shell/snd_control.h"
#include "text/settings_control.h"

namespace tarvex {

TARVEX_COMPONENT(MainMenu);

namespace {
constexpr float kFadeSpeed = 2;

// An unset reference is passed over, so a menu scene may leave out panels, logos or the continue
// button.
void show(const Ref<GameObject>& o, bool visible) {
    if (o) o->setActive(visible);
}
}  // namespace

void MainMenu::describe(ClassInfo<MainMenu>& c) {
    c.field("skipSplash", &MainMenu::skipSplash)
        .field("newGameSetProfile", &MainMenu::newGameSetProfile)
        .field("newGameScene", &MainMenu::newGameScene)
        .field("newGameWorld", &MainMenu::newGameWorld)
        .field("newGameLevel", &MainMenu::newGameLevel)
        .field("newGameEnter", &MainMenu::newGameEnter)
        .field("continueOverrideScene", &MainMenu::continueOverrideScene)
        .field("creditsTxtFile", &MainMenu::creditsTxtFile)
        .field("creditsScrollSpeed", &MainMenu::creditsScrollSpeed)
        .field("musicClip", &MainMenu::musicClip)
        .field("musicIndex", &MainMenu::musicIndex)
        .field("startTime", &MainMenu::startTime)
        .field("splashTime", &MainMenu::splashTime)
        .field("splashPanel", &MainMenu::splashPanel)
        .field("splashLogos", &MainMenu::splashLogos)
        .field("versionTxt", &MainMenu::versionTxt)
        .field("creditsTxt", &MainMenu::creditsTxt)
        .field("mainMenuPanel", &MainMenu::mainMenuPanel)
        .field("continueButton", &MainMenu::continueButton)
        .field("creditsPanel", &MainMenu::creditsPanel)
        .field("creditsScrollArea", &MainMenu::creditsScrollArea)
        .field("creditsScrollBar", &MainMenu::creditsScrollBar);
    c.method("newGame", &MainMenu::newGame)
        .method("continueGame", &MainMenu::continueGame)
        .method("openLoadGame", &MainMenu::openLoadGame)
        .method("openSettings", &MainMenu::openSettings).method("openWeapons", &MainMenu::openWeapons)
        .method("showCredits", &MainMenu::showCredits)
        .method("quitGame", &MainMenu::quitGame)
        .method("hoverSnd", &MainMenu::hoverSnd)
        .method("stopCreditsScroll", &MainMenu::stopCreditsScroll)
        .method("showfirstTime", &MainMenu::showfirstTime)
        .method("setfirstTimeTrue", &MainMenu::setfirstTimeTrue)
        .method("setfirstTimeFalse", &MainMenu::setfirstTimeFalse);
}

// ---- life cycle ---------------------------------------------------------------------------------

void MainMenu::awake() {
    if (versionTxt) versionTxt->text = std::string(kAppVersion) + " ";
    if (creditsTxtFile && creditsTxt) {
        creditsTxt->text = creditsTxtFile->text;
        if (creditsScrollArea) {
            Vec2 size = creditsScrollArea->sizeDelta;
            // The height is measured from the text just assigned, so the order matters. The width
            // stays as it was, and the scroll area becomes as tall as the credits need.
            size.y = creditsTxt->preferredHeight();
            creditsScrollArea->sizeDelta = size;
        }
    }
    SaveGameControl::ResetPersistence();
}

void MainMenu::start() {
    // A clip takes precedence over an index. With no clip and a negative index no music is
    // requested.
    if (musicClip)
        SndControl::PlayMusic(musicClip);
    else if (musicIndex >= 0)
        SndControl::PlayMusic(musicIndex);
    stopAllRoutines();
    startRoutine(startUp());
}

// ---- start-up: first-time panels, black, logos, menu ---------------------------------------------

Routine MainMenu::fadeAndWait(bool in) {
    // Without a fade component the routine ends at once, so the start-up goes on without fades
    // instead of waiting for one.
    if (!ScreenFade::current) co_return;
    if (in)
        ScreenFade::FadeIn(kFadeSpeed);
    else
        ScreenFade::FadeOut(kFadeSpeed, false, false);
    // Polling starts one frame after the request, which gives the fade a frame to get going before
    // its end is looked for.
    co_await nextFrame();
    while (ScreenFade::IsFading()) co_await nextFrame();
}

Routine MainMenu::startUp() {
    // The instance is tested too, so that a scene without a settings controller does not wait on
    // these flags.
    while (SettingsControl::instance && (SettingsControl::WaitingLanguage || SettingsControl::WaitingConfig))
        co_await nextFrame();
    ScreenFade::SetOut(false, false);
    co_await nextFrame();
    co_await nextFrame();

    // Black is asked for again after the two frames, in case something changed the fade in
    // between. The panels are then arranged out of sight.
    ScreenFade::SetOut(false, false);
    show(splashPanel, false);
    for (const Ref<GameObject>& logo : splashLogos) show(logo, false);
    show(creditsPanel, false);
    show(mainMenuPanel, true);
    // Decided once per start-up, from whether a last saved file exists at this moment.
    show(continueButton, SaveGameControl::ExistLastSavedFile());

    // Skipping the logos still leads to the common ending below, so the menu fades in either way.
    // firstTime is not used up on this path.
    if (skipSplash) {
        ScreenFade::StopFade();
    } else if (firstTime && splashPanel && !splashLogos.empty()) {
        // Cleared before the first wait, so a splash cut short by a button or a scene change still
        // counts as shown.
        firstTime = false;
        show(splashPanel, true);
        if (startTime > 0) co_await wait(startTime);
        // For each logo: fade in, hold for splashTime, fade out, then hide it while the screen is
        // black so the switch is not seen. Three logos with a splashTime of 2 hold for 6 seconds,
        // plus the fades.
        for (const Ref<GameObject>& logo : splashLogos) {
            if (!logo) continue;
            show(logo, true);
            co_await fadeAndWait(true);
            if (splashTime > 0) co_await wait(splashTime);
            co_await fadeAndWait(false);
            show(logo, false);
        }
        show(splashPanel, false);
    }

    // the screen is black here: a fade-out ends at once
    co_await fadeAndWait(false);
    // startTime applies again here. With a value of 1, a run with logos waits one second before
    // the first logo and one before the menu appears.
    if (startTime > 0) co_await wait(startTime);
    co_await fadeAndWait(true);
}

// ---- buttons ------------------------------------------------------------------------------------

void MainMenu::newGame() {
    // The profile is chosen before the scene is requested, so the new game starts out with it
    // already set.
    if (newGameSetProfile) SaveGameControl::SetNextEmptyProfile();
    // Ends a start-up routine that may still be running; its remaining fades would otherwise
    // compete with the one of the scene change.
    stopAllRoutines();
    SndControl::PlaySndGui(1, 1);
    SceneControl::LoadScene(newGameScene, newGameWorld, newGameLevel, newGameEnter, ScreenFadeMode::Default,
                            LoadingMode::Default);
}

void MainMenu::continueGame() {
    stopAllRoutines();
    SndControl::PlaySndGui(1, 1);
    // Any negative value is passed on as -1, so -5 in the data means the same as -1.
    SaveGameControl::LoadLastGame(continueOverrideScene >= 0 ? continueOverrideScene : -1);
}

void MainMenu::openLoadGame() {
    SndControl::PlaySndGui(1, 1);
    SaveLoadGUI::OpenGUI(2);
}

void MainMenu::openSettings() {
    SndControl::PlaySndGui(1, 1);
    SettingsControl::OpenMenu();
}

void MainMenu::openWeapons() {
    // the career's weapons screen lives with the persistent controllers, not in this scene
    SndControl::PlaySndGui(6, 1);
    GameProgress::WeaponScreen(true);
}

void MainMenu::quitGame() {
    SndControl::PlaySndGui(1, 1);
    world().quit();
}

void MainMenu::hoverSnd() { SndControl::PlaySndGui(0, 1); }

// Works as a toggle: the credits button and the Escape routine both come here, and the panel's own
// state decides between opening and closing.
void MainMenu::showCredits() {
    SndControl::PlaySndGui(1, 1);
    if (!creditsPanel) return;
    const bool shown = !creditsPanel->activeSelf();
    creditsPanel->setActive(shown);
    if (shown && creditsScrollBar) {
        // Stops leftover routines before their ids are overwritten; a routine whose id is lost
        // could no longer be stopped from here.
        stopCreditsScroll();
        scrollId_ = startRoutine(creditsScroll());
        escapeId_ = startRoutine(creditsEscape());
    } else {
        stopCreditsScroll();
    }
}

void MainMenu::stopCreditsScroll() {
    stopRoutine(scrollId_);
    stopRoutine(escapeId_);
    // Emptied so that a later call does not refer to routines that have already ended.
    scrollId_ = escapeId_ = {};
}

// ---- credits ------------------------------------------------------------------------------------

Routine MainMenu::creditsScroll() {
    if (!creditsScrollBar) co_return;
    co_await nextFrame();
    // Tested again because the bar may have been destroyed during the frame that was waited.
    if (!creditsScrollBar) co_return;
    // The scroll starts at 1 and runs down to 0.
    creditsScrollBar->setValue(1);
    while (creditsScrollBar && creditsScrollBar->value > 0.001f) {
        // The bar's own value is read each frame, so the scroll continues from wherever the player
        // drags it. With a speed of 0.1 the full way takes about ten seconds at any frame rate,
        // and the limit at 0 keeps a long frame from overshooting.
        creditsScrollBar->setValue(std::max(0.0f, creditsScrollBar->value - creditsScrollSpeed * deltaTime()));
        co_await nextFrame();
    }
}

Routine MainMenu::creditsEscape() {
    // Also ends by itself once the panel is closed or destroyed by other means.
    while (creditsPanel && creditsPanel->activeSelf()) {
        if (input().getKeyDown(Inputs::Escape)) {
            escapeId_ = {};  // this routine ends by itself: showCredits must not stop it
            showCredits();
            co_return;
        }
        co_await nextFrame();
    }
}

// ---- test commands ------------------------------------------------------------------------------

void MainMenu::showfirstTime() { Log::info(gameObject().name + " >>> firstTime = " + (firstTime ? "True" : "False")); }
void MainMenu::setfirstTimeTrue() {
    firstTime = true;
    showfirstTime();
}
void MainMenu::setfirstTimeFalse() {
    firstTime = false;
    showfirstTime();
}

}  // namespace tarvex
