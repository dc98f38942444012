#pragma once
// The settings screen and owner of the user settings (all but the key bindings). The statics below
// are what the rest of the game reads. The live controller decides the platform flags and the
// platform defaults when created, then loads every stored value (or its default) and applies it.
// Each stored value is checked: a key of the wrong type counts as missing, volumes clamp to 0..1,
// a non-finite float or an out-of-range int takes the default.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"

namespace tarvex {

class Dropdown;
class Slider;
class Toggle;

class SettingsControl : public Component {
public:
    static inline SettingsControl* instance = nullptr;
    /// True during the first load: no click sounds, no volume samples.
    static inline bool firstTimeSettings = true;
    /// Running on a phone, or touch controls simulated.
    static inline bool android = false;
    /// Running in a web player.
    static inline bool html5 = false;
    /// Asked from outside the scenes (the game's --touch option): the controller simulates a phone.
    static inline bool simulateAndroidRequested = false;
    /// The first-time language and difficulty panels are still waiting for a choice.
    static inline bool WaitingLanguage = false;
    static inline bool WaitingConfig = false;

    // Current values (before loading).
    static inline bool muteSound = false;
    static inline float masterVolume = 1;  ///< 0..1
    static inline float musicVolume = 1;   ///< 0..1
    static inline bool muteMusic = false;
    static inline bool typeSound = true;
    static inline bool vSync = false;
    static inline int textureSize = 0;       ///< 0 full size, each step halves
    static inline int screenResolution = 0;  ///< 0 default, n the n-th listed resolution
    static inline int shadowQuality = 1;     ///< 0 best .. 4 off
    static inline int antiAliasing = 1;      ///< 0..3: 0, 2, 4, 8 samples
    static inline bool autoHideInv = true;
    static inline int verbSize = 2;
    static inline bool floatingIcons = false;
    static inline bool showCrossHair = true;

    // Defaults (the phone values are set at creation on phones).
    static inline bool muteSoundDefault = false;
    static inline float masterVolumeDefault = 1;
    static inline float musicVolumeDefault = 0.5f;
    static inline bool muteMusicDefault = false;
    static inline bool typeSoundDefault = true;
    static inline bool vSyncDefault = false;
    static inline int textureSizeDefault = 0;
    static inline int screenResolutionDefault = 0;
    static inline int shadowQualityDefault = 1;
    static inline int antiAliasingDefault = 1;
    static inline bool autoHideInvDefault = true;
    static inline int verbSizeDefault = 2;
    static inline bool floatingIconsDefault = false;
    static inline bool showCrossHairDefault = true;

    /// What the renderer is given: the shadow level's row of the quality levels (with the current
    /// pipeline's column), the anti-aliasing and the texture size. Kept without a window too.
    static inline render::RenderQuality renderQuality;
    /// Whether one of the chosen conditions of IfSettings / IfSetScale holds: on a phone, not on a
    /// phone, the current shadow level at most (more quality) or at least (less) `shadowLevel`.
    static bool ConditionHolds(bool ifPhone, bool ifNotPhone, bool ifMoreQuality, bool ifLessQuality, int shadowLevel);

    bool simulateAndroid = false;  ///< behave as on a phone: touch controls on a desktop
    bool dontDestroy = true;
    bool useLanguage = true;  ///< the stored language is loaded (and chosen at first start)
    bool useConfig = true;    ///< the difficulty is chosen at first start
    /// The first-time panels run when this controller starts (the menu scene turns it on; a run
    /// started in another scene, as the checks do, goes straight to play).
    bool firstRun = false;
    Ref<GameObject> languageFirstTimePanel, ConfigFirstTimePanel;

    /// Starts on the quality level named `qualityName` (the one for any combination of values).
    bool useCustomQuality = true;
    std::string qualityName = "Custom";
    /// The current quality level: the named level the values equal, else the custom one.
    int qualityIndex = -1;
    /// The pipeline block of the quality levels whose column replaces shadow distance, cascades,
    /// extra lights and render scale (none when empty or unknown).
    std::string currentPipeLine;

    // The screen: the canvas, its pages and widgets (all optional).
    Ref<GameObject> settingsCanvas, settingsPanel, audioPanel, videoPanel, otherPanel, inputPCPanel,
        inputAndroidPanel, languageSelectPanel;
    /// The dimmed backdrop behind the panel, hidden with it while the touch layout is edited.
    Ref<GameObject> settingsBackdrop;
    Ref<GameObject> englishSelect, portuguesSelect, russianSelect;  ///< the language marks
    Ref<Toggle> muteSoundToggle, muteMusicToggle, typeSoundToggle, autoHideInvToggle, vSyncToggle,
        floatingIconsToggle, showCrossHairToggle, quickTipsToggle;
    Ref<Dropdown> verbSizeDropDown, textureSizeDropDown, resolutionDropDown, shadowQualityDropDown,
        antiAliasingDropDown;
    Ref<Slider> masterVolumeSlider, musicVolumeSlider;

    /// Test command: flips the simulated phone (and `android` with it).
    void stopContext();
    /// Test command: logs the platform flags.
    void debugCurrentState();

    // ---- setters: set the static, apply it, write its key, click (see clickSnd)
    void setMuteSound(bool set);
    void setMasterVolume(float vol);
    void setMusicVolume(float vol);
    void setMuteMusic(bool set);
    void toggleTypeSound(bool set);
    void setVSync(bool set);
    void setTextureSize(int size);
    void setShadowQuality(int level);
    void setAntiAliasing(int size);
    void setAutoHideInv(bool set);
    void changeVerbSize(int size);
    void setFloatingIcons(bool set);
    void setCrossHair(bool set);
    /// Tips on (the series from the start) or off; the tip viewer keeps the state in "TipIndex".
    void setQuickTips(bool on);
    void setLanguage(int option);

    /// Blocks: 0 everything, 1 audio, 2 video, 3 other. Applies the default of each setting of the
    /// blocks when `toDefault` or nothing valid is stored, else the stored value; the language is
    /// loaded only when not `toDefault`.
    void initializeSettings(bool toDefault, int block);
    /// Effect sound, then every setting of the block back to its default (never the language).
    void resetToDefault(int block);
    /// Sets the platform defaults (phone or desktop).
    static void setPlatformDefaults(bool phone);

    /// One offered full-screen resolution and its index in the display's mode list.
    struct Resolution {
        int width = 0, height = 0;
        int modeIndex = -1;
    };
    /// The display's modes; replaceable for tests (the window's modes when empty).
    static inline std::function<std::vector<window::DisplayMode>()> displayModesSource;
    /// Keeps a mode when its width or height differs from the previous kept one (refresh-rate
    /// duplicates of a listed size collapse).
    static std::vector<Resolution> collapseModes(const std::vector<window::DisplayMode>& modes);
    std::vector<Resolution> resolutions;  ///< the offered resolutions, after "Default"
    /// Rebuilds `resolutions` and the resolution list ("Default", then "W x H" entries).
    void generateResolutionValues();
    /// Selects the listed resolution equal to the window's size, else the stored choice when it
    /// is listed, else "Default".
    void updateResolutionGui();
    /// 0: the display's native mode in full screen; n: the n-th offered resolution in full screen.
    /// Stored either way (a negative option changes nothing else).
    void setResolution(int option);

    /// Builds `renderQuality` from shadow level, anti-aliasing and texture size, finds the
    /// quality level it equals, and hands it (and vertical sync) to the live renderer.
    void applyVideo();
    /// Gives the sky and ambient light of RenderSettings (the sky switch) to the renderer.
    void applyRenderSettings();

    /// The widgets show the statics (and the drop-down texts the current language).
    void updateGui();
    /// Closes every open drop-down list.
    void closeOpenLists();
    void click_Settings();
    /// Closes the screen and writes the store.
    void click_CloseSettings();
    void click_Audio();
    void click_Video();
    void click_Other();
    /// The key-binding page, or on a phone the touch layout editor with its bar.
    void click_Controls();
    /// Leaves the touch layout editor (its positions are stored) and returns to the panel.
    void closeAndroidControls();
    /// Key bindings and touch layout back to their defaults.
    void setDefaultAndroidControls();
    /// Opens the data-privacy page of the analytics service in the browser.
    void click_Privacy();

    // First-time panels: the language, then the difficulty.
    void openLanguageFirstTime();
    void closeLanguageFirstTime();
    void openConfigFirstTime();
    /// 0 "Simulation", 1 "Balanced", anything else "Casual", applied through the arsenal unless
    /// a choice was stored already.
    void closeConfigFirstTime(int selected);

    void hoverSnd();
    void clickSnd();
    void effectSnd();

    void awake() override;
    void start() override;
    void onApplicationQuit() override;
    void onDestroy() override;
    static void describe(ClassInfo<SettingsControl>& c);

    /// Opens / closes the settings screen.
    static void OpenMenu();
    static void CloseMenu();
    /// The settings canvas is shown (false without an instance or while a key prompt is shown).
    static bool IsOpen();
    /// The touch-controls layout page is open.
    static bool IsAndroidControlsOpen();
    /// Closes the touch-controls layout page.
    static void CloseAndroidControls();

private:
    /// Over the screen nothing else takes the pointer: the advert buttons that float over every
    /// screen are hidden while it is open, and the pause menu while the touch layout is edited.
    void hideOverlays(bool hide);
    void hidePauseMenu(bool hide);
    std::vector<Ref<GameObject>> hiddenOverlays_;
    bool pauseMenuHidden_ = false;
};

}  // namespace tarvex
