#pragma once
// The main menu of scene 0: version, credits, the splash logos (once per run of the program), the
// menu music, and new game, continue, load, settings, credits and quit. Nothing is shown while the
// settings wait for the first-time language or difficulty choice.
#include <memory>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/core/text_asset.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"

namespace tarvex {

class AudioClip;

class MainMenu : public Component {
public:
    static inline bool firstTime = true;  ///< the splash logos have not been shown in this run

    bool skipSplash = false;
    bool newGameSetProfile = false;  ///< a new game takes the next empty save slot
    int newGameScene = 1, newGameWorld = -1, newGameLevel = -1, newGameEnter = -1;
    int continueOverrideScene = -1;  ///< -1: continue in the saved scene
    std::shared_ptr<TextAsset> creditsTxtFile;
    float creditsScrollSpeed = 0.05f;  ///< scroll-bar units per second
    std::shared_ptr<AudioClip> musicClip;
    int musicIndex = -1;
    float startTime = 2;   ///< seconds of black before the logos and before the menu appears
    float splashTime = 2;  ///< seconds each logo stays
    Ref<GameObject> splashPanel;
    std::vector<Ref<GameObject>> splashLogos;
    Ref<Text> versionTxt, creditsTxt;
    Ref<GameObject> mainMenuPanel, continueButton, creditsPanel;
    Ref<RectLayout> creditsScrollArea;
    Ref<Scrollbar> creditsScrollBar;

    void newGame();
    void continueGame();
    void openLoadGame();
    void openSettings();
    /// The career's weapons screen (the shop).
    void openWeapons();
    /// Shows or hides the credits; shown, they scroll from the top and Escape closes them.
    void showCredits();
    void quitGame();
    void hoverSnd();
    void stopCreditsScroll();
    // test commands
    void showfirstTime();
    void setfirstTimeTrue();
    void setfirstTimeFalse();

    void awake() override;
    void start() override;

    static void describe(ClassInfo<MainMenu>& c);

private:
    Routine startUp();
    Routine creditsScroll();
    Routine creditsEscape();
    Routine fadeAndWait(bool in);
    RoutineId scrollId_{}, escapeId_{};
};

}  // namespace tarvex
