/*
 * Loads the player's settings from the store, applies them to sound, picture, language and
 * interface, and keeps the settings screen in step with them. On waking, one instance claims the
 * shared state and fixes the platform flags and defaults; start then passes stored or default
 * values through the same setters the screen uses. A setter typically updates its field, hands the
 * value to the subsystem concerned and writes it to the store, which is saved when the screen
 * closes or the program quits. Page changes also hide and bring back overlays and the pause menu.
 */
#include "text/settings_control.h"

#include <algorithm>
#include <cmath>

#include "adventure/dialog_data_base.h"
#include "adventure/inv_control.h"
#include "adventure/obj_data_base.h"
#include "adventure/verb_panel.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/settings_store.h"
#include "platform/core/world.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics_system.h"
#include "platform/graphics/quality_levels.h"
#include "platform/render/renderer.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "player/input_android_gui.h"
#include "player/inputs.h"
#include "scripting/pending_calls.h"
#include "scripting/render_settings.h"
#include "platform/window/window.h"
#include "shell/ads_control.h"
#include "shell/an_control.h"
#include "shell/gui_control.h"
#include "shell/main_control.h"
#include "shell/snd_control.h"
#include "text/console_msg.h"
#include "text/image_language.h"
#include "text/sprite_language.h"
#include "text/string_data_base.h"
#include "text/string_gui.h"
#include "weapons/weapon_control.h"

namespace tarvex {

TARVEX_COMPONENT(SettingsControl);

void SettingsControl::describe(ClassInfo<SettingsControl>& c) {
    c.field("simulateAndroid", &SettingsControl::simulateAndroid).field("dontDestroy", &SettingsControl::dontDestroy)
        .field("useLanguage", &SettingsControl::useLanguage)
        .field("useCustomQuality", &SettingsControl::useCustomQuality)
        .field("qualityName", &SettingsControl::qualityName)
        .field("qualityIndex", &SettingsControl::qualityIndex)
        .field("currentPipeLine", &SettingsControl::currentPipeLine)
        .field("settingsBackdrop", &SettingsControl::settingsBackdrop)
        .method("closeAndroidControls", &SettingsControl::closeAndroidControls)
        .method("setDefaultAndroidControls", &SettingsControl::setDefaultAndroidControls)
        .method("stopContext", &SettingsControl::stopContext)
        .method("debugCurrentState", &SettingsControl::debugCurrentState)
        .method("setMuteSound", &SettingsControl::setMuteSound)
        .method("setMasterVolume", &SettingsControl::setMasterVolume)
        .method("setMusicVolume", &SettingsControl::setMusicVolume)
        .method("setMuteMusic", &SettingsControl::setMuteMusic)
        .method("toggleTypeSound", &SettingsControl::toggleTypeSound)
        .method("setVSync", &SettingsControl::setVSync)
        .method("setTextureSize", &SettingsControl::setTextureSize)
        .method("setShadowQuality", &SettingsControl::setShadowQuality)
        .method("setAntiAliasing", &SettingsControl::setAntiAliasing)
        .method("setAutoHideInv", &SettingsControl::setAutoHideInv)
        .method("changeVerbSize", &SettingsControl::changeVerbSize)
        .method("setFloatingIcons", &SettingsControl::setFloatingIcons)
        .method("setCrossHair", &SettingsControl::setCrossHair)
        .method("setQuickTips", &SettingsControl::setQuickTips)
        .method("setLanguage", &SettingsControl::setLanguage)
        .field("settingsCanvas", &SettingsControl::settingsCanvas)
        .field("settingsPanel", &SettingsControl::settingsPanel)
        .field("audioPanel", &SettingsControl::audioPanel)
        .field("videoPanel", &SettingsControl::videoPanel)
        .field("otherPanel", &SettingsControl::otherPanel)
        .field("inputPCPanel", &SettingsControl::inputPCPanel)
        .field("inputAndroidPanel", &SettingsControl::inputAndroidPanel)
        .field("languageSelectPanel", &SettingsControl::languageSelectPanel)
        .field("englishSelect", &SettingsControl::englishSelect)
        .field("portuguesSelect", &SettingsControl::portuguesSelect)
        .field("russianSelect", &SettingsControl::russianSelect)
        .field("muteSoundToggle", &SettingsControl::muteSoundToggle)
        .field("muteMusicToggle", &SettingsControl::muteMusicToggle)
        .field("typeSoundToggle", &SettingsControl::typeSoundToggle)
        .field("autoHideInvToggle", &SettingsControl::autoHideInvToggle)
        .field("vSyncToggle", &SettingsControl::vSyncToggle)
        .field("floatingIconsToggle", &SettingsControl::floatingIconsToggle)
        .field("showCrossHairToggle", &SettingsControl::showCrossHairToggle)
        .field("quickTipsToggle", &SettingsControl::quickTipsToggle)
        .field("verbSizeDropDown", &SettingsControl::verbSizeDropDown)
        .field("textureSizeDropDown", &SettingsControl::textureSizeDropDown)
        .field("resolutionDropDown", &SettingsControl::resolutionDropDown)
        .field("shadowQualityDropDown", &SettingsControl::shadowQualityDropDown)
        .field("antiAliasingDropDown", &SettingsControl::antiAliasingDropDown)
        .field("masterVolumeSlider", &SettingsControl::masterVolumeSlider)
        .field("musicVolumeSlider", &SettingsControl::musicVolumeSlider)
        .method("resetToDefault", &SettingsControl::resetToDefault)
        .method("click_Settings", &SettingsControl::click_Settings)
        .method("click_CloseSettings", &SettingsControl::click_CloseSettings)
        .method("click_Audio", &SettingsControl::click_Audio)
        .method("click_Video", &SettingsControl::click_Video)
        .method("click_Other", &SettingsControl::click_Other)
        .method("click_Controls", &SettingsControl::click_Controls)
        .method("click_Privacy", &SettingsControl::click_Privacy)
        .method("setResolution", &SettingsControl::setResolution)
        .field("useConfig", &SettingsControl::useConfig)
        .field("firstRun", &SettingsControl::firstRun)
        .field("languageFirstTimePanel", &SettingsControl::languageFirstTimePanel)
        .field("ConfigFirstTimePanel", &SettingsControl::ConfigFirstTimePanel)
        .method("closeConfigFirstTime", &SettingsControl::closeConfigFirstTime)
        .method("hoverSnd", &SettingsControl::hoverSnd)
        .method("clickSnd", &SettingsControl::clickSnd)
        .method("effectSnd", &SettingsControl::effectSnd);
}

namespace {
/// On a desktop with touch controls simulated the left mouse button is a finger while the cursor
/// is free, so the on-screen controls can be pressed with it.
void applyPlatform(World& w) { w.input().setMouseIsFinger(SettingsControl::android && !MainControl::mobile); }

// Options run 0 English, 1 Portuguese, 2 Russian, the same order as the parts of the "a/b/c"
// texts. Another language needs a part in each of those texts and a select mark, besides a higher
// count.
constexpr int kLanguages = 3;

void show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get(); o && o->activeSelf() != on) o->setActive(on);
}
// Asks about the whole parent chain: a panel that is switched on under a hidden canvas counts as
// not shown. Callers must therefore ask after showing a parent or before hiding it.
bool shown(const Ref<GameObject>& g) {
    const GameObject* o = g.get();
    return o && o->activeInHierarchy();
}

/// Drop-down texts, each "English/Português/Русский".
const std::vector<std::string> kTextureSizes = {"Full/Completa/Полный", "Half/Metade/Половина",
                                                "Quarter/Um quarto/Четверть", "Eighth/Um oitavo/Восьмая"};
// Index 0 is the best quality and 4 is no shadows, so a larger number means less. ConditionHolds
// and the defaults count the same way.
const std::vector<std::string> kShadowLevels = {"Very high/Muito alta/Очень высокое", "High/Alta/Высокое",
                                                "Medium/Média/Среднее", "Low/Baixa/Низкое",
                                                "Off/Desligadas/Выкл."};
const std::vector<std::string> kAntiAliasing = {"Off/Desligado/Выкл.", "2x/2x/2x", "4x/4x/4x", "8x/8x/8x"};
const std::vector<std::string> kVerbSizes = {"Smallest/Mínimo/Самый мелкий", "Small/Pequeno/Мелкий",
                                             "Medium/Médio/Средний", "Large/Grande/Крупный",
                                             "Largest/Máximo/Самый крупный"};

// Translates the entries into the current language and refills the list, which is why a language
// change has to end in updateGui. The clamp affects only the entry displayed: 7 in a five-entry
// list shows entry 4, while the setting itself stays 7.
void fillList(Dropdown* d, const std::vector<std::string>& raw, int value) {
    if (!d) return;
    std::vector<std::string> texts;
    texts.reserve(raw.size());
    for (const std::string& r : raw) texts.push_back(StringDataBase::GetStringSplit(r));
    d->clearOptions();
    d->addOptions(texts);
    d->setValueWithoutNotify(std::clamp(value, 0, static_cast<int>(raw.size()) - 1));
    d->refreshShownValue();
}
// Set without notifying, so that showing a value does not come back through the control's callback
// as a change by the player.
void showToggle(const Ref<Toggle>& t, bool on) {
    if (Toggle* x = t.get()) x->setIsOnWithoutNotify(on);
}
void showSlider(const Ref<Slider>& s, float v) {
    if (Slider* x = s.get()) x->setValueWithoutNotify(v);
}

/// A stored boolean (0 or 1); anything else, or a key of another type, is `def`.
bool readBool(const SettingsStore& s, const char* key, bool def) {
    const int v = s.getInt(key, def ? 1 : 0);  // a key of another type reads as the default
    if (v != 0 && v != 1) {
        Log::warn(std::string("SettingsControl: stored '") + key + "' is not 0 or 1; the default is used");
        // The setter that receives this result writes it back, so loading replaces the bad entry
        // in the store with the default.
        return def;
    }
    return v == 1;
}

/// A stored volume, clamped to 0..1; a non-finite one is `def`.
float readVolume(const SettingsStore& s, const char* key, float def) {
    const float v = s.getFloat(key, def);
    // Tested before clamping, because std::clamp hands a NaN back unchanged.
    if (!std::isfinite(v)) {
        Log::warn(std::string("SettingsControl: stored '") + key + "' is not a number; the default is used");
        return def;
    }
    return std::clamp(v, 0.0f, 1.0f);
}

/// A stored index in lo..hi; outside it the default.
int readIndex(const SettingsStore& s, const char* key, int def, int lo, int hi) {
    const int v = s.getInt(key, def);
    if (v < lo || v > hi) {
        Log::warn(std::string("SettingsControl: stored '") + key + "' = " + std::to_string(v) + " is out of " +
                  std::to_string(lo) + ".." + std::to_string(hi) + "; the default is used");
        return def;
    }
    return v;
}
}  // namespace

// Has to run before initializeSettings, which takes these values for missing or unusable entries
// and for a reset. A phone gets vertical sync, low shadows (3), no anti-aliasing and large verbs
// (3); a desktop gets no vertical sync, high shadows (1), 2x anti-aliasing (1) and medium verbs
// (2).
void SettingsControl::setPlatformDefaults(bool phone) {
    if (phone) {
        vSyncDefault = true;
        shadowQualityDefault = 3;
        antiAliasingDefault = 0;
        verbSizeDefault = 3;
    } else {
        vSyncDefault = false;
        shadowQualityDefault = 1;
        antiAliasingDefault = 1;
        verbSizeDefault = 2;
    }
}

void SettingsControl::awake() {
    // A second copy, for example one arriving with another scene, destroys its own object and
    // returns before it touches shared state, so the first instance keeps its flags and hook.
    if (instance && instance != this) {
        world().destroy(&gameObject());
        return;
    }
    instance = this;
    if (dontDestroy) world().dontDestroyOnLoad(&gameObject());
    android = MainControl::mobile;
    // Worked out before simulation is applied: a web build that simulates touch controls keeps
    // html5 on.
    html5 = !android && MainControl::web;
    if (simulateAndroidRequested) simulateAndroid = true;
    if (simulateAndroid) android = true;
    // Must follow the last change to android, which it reads.
    applyPlatform(world());
    // Holds until start: applyVideo then replaces this index with the one matching the loaded
    // values.
    if (useCustomQuality) qualityIndex = QualityLevels::Shipped().indexOf(qualityName);
    show(settingsCanvas, false);
    setPlatformDefaults(android);
    // The hook captures no pointer and looks up instance when called, so it does nothing once the
    // instance is gone; onDestroy clears it as well.
    RenderSettings::changed = [] {
        if (instance) instance->applyRenderSettings();
    };
}

void SettingsControl::start() {
    if (instance != this) return;
    // Keeps the interface sounds and the music sample silent while the setters run for loading;
    // initializeSettings lowers it at its end.
    firstTimeSettings = true;
    initializeSettings(false, 0);
    applyRenderSettings();
    if (!firstRun) return;
    // setLanguage writes this key and the loading above does not create it, so its absence means
    // that no language has been chosen yet.
    if (useLanguage && languageFirstTimePanel && !world().settings().hasKey("CurrentLanguage")) {
        WaitingLanguage = true;
        // Raised already here, so that when the difficulty question follows there is no moment
        // between the two panels with both flags down.
        WaitingConfig = useConfig;
        openLanguageFirstTime();
    } else {
        WaitingLanguage = false;
        if (useConfig) openConfigFirstTime();
        else WaitingConfig = false;
    }
}

// ---- first-time panels

void SettingsControl::openLanguageFirstTime() {
    if (!languageFirstTimePanel) {
        closeLanguageFirstTime();
        return;
    }
    show(settingsPanel, false);
    show(settingsCanvas, true);
    show(languageFirstTimePanel, true);
    hoverSnd();
}

// Runs from setLanguage once a language is picked. The canvas is hidden and the panel restored
// first, because openConfigFirstTime may switch them over again for the next question.
void SettingsControl::closeLanguageFirstTime() {
    show(languageFirstTimePanel, false);
    show(settingsCanvas, false);
    show(settingsPanel, true);
    WaitingLanguage = false;
    if (useConfig) openConfigFirstTime();
    else WaitingConfig = false;
}

void SettingsControl::openConfigFirstTime() {
    // With no panel, or with a difficulty already stored, nothing is asked. Passing 0 then picks
    // Simulation only if the key is missing; otherwise closeConfigFirstTime just puts the panels
    // back and ends the waiting.
    if (!ConfigFirstTimePanel || world().settings().hasKey(WeaponControl::kConfigFirstTimeKey)) {
        closeConfigFirstTime(0);
        return;
    }
    WaitingConfig = true;
    show(settingsPanel, false);
    show(settingsCanvas, true);
    show(ConfigFirstTimePanel, true);
}

void SettingsControl::closeConfigFirstTime(int selected) {
    show(ConfigFirstTimePanel, false);
    show(settingsCanvas, false);
    show(settingsPanel, true);
    // The key test keeps an earlier choice: a call that merely closes the panel cannot overwrite
    // it. Without a current weapon control no difficulty is set, and the waiting still ends.
    if (WeaponControl* wc = WeaponControl::current;
        wc && !world().settings().hasKey(WeaponControl::kConfigFirstTimeKey)) {
        if (selected == 0) wc->setSimulation();
        else if (selected == 1) wc->setBalanced();
        else wc->setCasual();
        Log::info(std::string("first-time difficulty: ") +
                  (selected == 0 ? "Simulation" : selected == 1 ? "Balanced" : "Casual"));
    }
    WaitingConfig = false;
}

void SettingsControl::onApplicationQuit() {
    if (instance == this) world().settings().save();
}

void SettingsControl::onDestroy() {
    if (instance != this) return;
    instance = nullptr;
    RenderSettings::changed = nullptr;
    world().input().setMouseIsFinger(false);
}

void SettingsControl::stopContext() {
    simulateAndroid = !simulateAndroid;
    android = !android;
    Log::info(std::string("simulateAndroid = ") + (simulateAndroid ? "True" : "False"));
    applyPlatform(world());
}

void SettingsControl::debugCurrentState() {
    Log::info(std::string("android = ") + (android ? "True" : "False") + " , html5 = " + (html5 ? "True" : "False") +
              "\nshadowQuality = " + std::to_string(shadowQuality) + "\nqualityIndex = " + std::to_string(qualityIndex));
}

// ---- sounds

void SettingsControl::hoverSnd() {
    if (!muteSound && !firstTimeSettings) SndControl::PlaySndGui(0, 1);
}
void SettingsControl::clickSnd() {
    if (!muteSound && !firstTimeSettings) SndControl::PlaySndGui(1, 1);
}
void SettingsControl::effectSnd() {
    if (!muteSound && !firstTimeSettings) SndControl::PlaySndGui(2, 1);
}

// ---- setters

void SettingsControl::setMuteSound(bool set) {
    clickSnd();  // heard when sound was on
    // Changing the flag between the two clicks makes one of them audible on a real change,
    // whichever way it goes.
    muteSound = set;
    SndControl::MuteSnd(set);
    world().settings().setInt("muteSound", set ? 1 : 0);
    clickSnd();  // heard when sound is now on
}

// A non-finite level takes the default and a finite one is clamped: 1.3 becomes 1, while infinity
// becomes masterVolumeDefault. What is stored is the corrected value.
void SettingsControl::setMasterVolume(float vol) {
    masterVolume = std::isfinite(vol) ? std::clamp(vol, 0.0f, 1.0f) : masterVolumeDefault;
    SndControl::SetSoundVolume(masterVolume);
    world().settings().setFloat("masterVolume", masterVolume);
    effectSnd();  // a sample at the new level
}

// Same correction as for the master volume. The sample is played as music and tests only
// firstTimeSettings here, so muteSound does not hold it back.
void SettingsControl::setMusicVolume(float vol) {
    musicVolume = std::isfinite(vol) ? std::clamp(vol, 0.0f, 1.0f) : musicVolumeDefault;
    SndControl::SetMusicVolume(musicVolume);
    world().settings().setFloat("musicVolume", musicVolume);
    if (!firstTimeSettings) SndControl::PlayMusicOneShot(0);  // a sample at the new music level
}

void SettingsControl::setMuteMusic(bool set) {
    muteMusic = set;
    SndControl::MuteMusic(set);
    world().settings().setInt("muteMusic", set ? 1 : 0);
    clickSnd();
}

void SettingsControl::toggleTypeSound(bool set) {
    typeSound = set;
    ConsoleMsg::ToggleTypeSound(set);
    world().settings().setInt("typeSound", set ? 1 : 0);
    clickSnd();
}

void SettingsControl::setVSync(bool set) {
    // Assigned before applyVideo, which takes no argument and reads the current fields. The same
    // order holds in the three setters below.
    vSync = set;
    applyVideo();
    world().settings().setInt("vSync", set ? 1 : 0);
    clickSnd();
}

void SettingsControl::setTextureSize(int size) {
    textureSize = size;
    applyVideo();
    world().settings().setInt("textureSize", size);
    clickSnd();
}

void SettingsControl::setShadowQuality(int level) {
    shadowQuality = level;  // a level outside 0..4 is only stored
    applyVideo();
    world().settings().setInt("shadowQuality", level);
    clickSnd();
}

void SettingsControl::setAntiAliasing(int size) {
    antiAliasing = size;
    applyVideo();
    world().settings().setInt("antiAliasing", size);
    clickSnd();
}

void SettingsControl::setAutoHideInv(bool set) {
    autoHideInv = set;
    InvControl::ToggleAutoHideInv(set);
    world().settings().setInt("autoHide", set ? 1 : 0);
    clickSnd();
}

void SettingsControl::changeVerbSize(int size) {
    verbSize = size;
    VerbPanel::SetVerbSize(size);
    world().settings().setInt("verbSize", size);
    clickSnd();
}

void SettingsControl::setFloatingIcons(bool set) {
    floatingIcons = set;
    world().settings().setInt("floatingIcons", set ? 1 : 0);
    clickSnd();
}

void SettingsControl::setCrossHair(bool set) {
    showCrossHair = set;  // read by the GUI control when it shows the crosshair
    world().settings().setInt("showCrossHair", set ? 1 : 0);
    clickSnd();
}

// Writes nothing to the store itself: the tip hooks carry the change, either may be unset, and
// updateGui reads the state back through TipCalls::checkActive.
void SettingsControl::setQuickTips(bool on) {
    if (on && TipCalls::resetCount) TipCalls::resetCount();
    if (!on && TipCalls::disable) TipCalls::disable();
    clickSnd();
}

void SettingsControl::setLanguage(int option) {
    clickSnd();
    if (option < 0 || option >= kLanguages) {
        Log::warn("SettingsControl: no language " + std::to_string(option));
        return;
    }
    world().settings().setInt("CurrentLanguage", option);
    // Must come before updateGui, which rebuilds the drop-down texts with GetStringSplit; that
    // call is given no language and so depends on the current one.
    StringDataBase::SetLanguage(option);
    StringGUI::UpdateAllStringGUIs(option);
    SpriteLanguage::UpdateAllSprites(option);
    ImageLanguage::UpdateAll(option);
    ObjDataBase::UpdateDB(option);
    DialogDataBase::UpdateDB(option);
    InvControl::DeselectObj();
    show(englishSelect, option == 0);
    show(portuguesSelect, option == 1);
    show(russianSelect, option == 2);
    updateGui();
    if (WaitingLanguage) closeLanguageFirstTime();
}

// The requested conditions are joined with OR, and with none requested the result is false. Lower
// shadow numbers mean higher quality: for shadowLevel 2, ifMoreQuality holds at 0, 1 and 2 and
// ifLessQuality at 2, 3 and 4, so level 2 satisfies both.
bool SettingsControl::ConditionHolds(bool ifPhone, bool ifNotPhone, bool ifMoreQuality, bool ifLessQuality,
                                     int shadowLevel) {
    return (ifPhone && android) || (ifNotPhone && !android) || (ifMoreQuality && shadowQuality <= shadowLevel) ||
           (ifLessQuality && shadowQuality >= shadowLevel);
}

// Edits a copy of the last applied quality and then hands over the whole of it, so a field with an
// unusable setting keeps its former value. While the video block loads, this runs once per video
// setter, and the last run, from setAntiAliasing, sees the four loaded values together.
void SettingsControl::applyVideo() {
    const QualityLevels& levels = QualityLevels::Shipped();
    render::RenderQuality q = renderQuality;
    // a value outside its range is only stored: the renderer keeps what it had
    levels.applyShadowLevel(shadowQuality, q, currentPipeLine);
    if (antiAliasing >= 0 && antiAliasing <= 3) q.antiAliasing = antiAliasing;
    if (textureSize >= 0 && textureSize <= 3) q.textureSize = textureSize;
    renderQuality = q;
    qualityIndex = levels.match(q, currentPipeLine);
    GraphicsSystem& g = world().system<GraphicsSystem>();
    if (render::Renderer* r = g.renderer()) r->setQuality(q);
    // phones too: their default is on, and only the toggle is hidden there
    if (window::Window* w = g.window()) w->setVSync(vSync);
}

// Runs from start and whenever the RenderSettings::changed hook is called. Both overrides are set
// anew from the current values each time, so a cleared skybox name or another ambient mode also
// replaces what an earlier call had set.
void SettingsControl::applyRenderSettings() {
    GraphicsSystem* g = GraphicsSystem::of(&world());
    if (!g) return;
    Environment* sky = nullptr;
    if (!RenderSettings::skybox.empty()) {
        GameObject* o = world().find(RenderSettings::skybox);
        sky = o ? o->getComponent<Environment>() : nullptr;
        if (!sky) Log::warn("no sky environment named '" + RenderSettings::skybox + "'; the scene's sky stays");
    }
    g->setSkyOverride(sky);
    switch (RenderSettings::ambientMode) {
        case AmbientMode::Trilight:
            g->setAmbientOverride(true, RenderSettings::ambientSkyColor, RenderSettings::ambientGroundColor);
            break;
        case AmbientMode::Flat:
            g->setAmbientOverride(true, RenderSettings::ambientLight, RenderSettings::ambientLight);
            break;
        default: g->setAmbientOverride(false); break;  // the sky's own ambient light
    }
}

// ---- loading

void SettingsControl::initializeSettings(bool toDefault, int block) {
    // Block 0 means everything, 1 sound, 2 video and 3 the remaining options. Apart from a stored
    // resolution, values go through the setters, so loading also applies them and writes defaults
    // for missing entries into the store. A reset skips the reads but takes the same way.
    const SettingsStore& s = world().settings();
    const bool all = block == 0;
    if (all || block == 1) {
        setMuteSound(toDefault ? muteSoundDefault : readBool(s, "muteSound", muteSoundDefault));
        setMasterVolume(toDefault ? masterVolumeDefault : readVolume(s, "masterVolume", masterVolumeDefault));
        setMusicVolume(toDefault ? musicVolumeDefault : readVolume(s, "musicVolume", musicVolumeDefault));
        setMuteMusic(toDefault ? muteMusicDefault : readBool(s, "muteMusic", muteMusicDefault));
        toggleTypeSound(toDefault ? typeSoundDefault : readBool(s, "typeSound", typeSoundDefault));
    }
    if (all || block == 2) {
        setVSync(toDefault ? vSyncDefault : readBool(s, "vSync", vSyncDefault));
        setTextureSize(toDefault ? textureSizeDefault : readIndex(s, "textureSize", textureSizeDefault, 0, 3));
        setShadowQuality(toDefault ? shadowQualityDefault
                                   : readIndex(s, "shadowQuality", shadowQualityDefault, 0, 4));
        setAntiAliasing(toDefault ? antiAliasingDefault : readIndex(s, "antiAliasing", antiAliasingDefault, 0, 3));
        if (android) {
            if (resolutionDropDown) show(Ref<GameObject>(&resolutionDropDown->gameObject()), false);
        } else {
            // Has to come first: setResolution and updateResolutionGui both use the list built
            // here for their bounds and indices.
            generateResolutionValues();
            if (toDefault) {
                setResolution(screenResolutionDefault);
            } else {
                // the window opens in the stored full-screen choice; "Default" keeps it as opened
                updateResolutionGui();
                // After updateResolutionGui this is 0 or a valid option number, so the index below
                // stays within resolutions.
                const int stored = screenResolution;
                // Guarded by firstTimeSettings so that a later reload, which refreshes the list,
                // does not switch the display mode.
                if (stored > 0 && firstTimeSettings) {
                    if (window::Window* w = world().system<GraphicsSystem>().window())
                        w->setFullscreenMode(resolutions[stored - 1].modeIndex);
                }
            }
        }
    }
    if (all || block == 3) {
        setAutoHideInv(toDefault ? autoHideInvDefault : readBool(s, "autoHide", autoHideInvDefault));
        changeVerbSize(toDefault ? verbSizeDefault : readIndex(s, "verbSize", verbSizeDefault, 0, 4));
        setFloatingIcons(toDefault ? floatingIconsDefault : readBool(s, "floatingIcons", floatingIconsDefault));
        setCrossHair(toDefault ? showCrossHairDefault : readBool(s, "showCrossHair", showCrossHairDefault));
        // Called just when a language is stored, since setLanguage writes the key and would
        // otherwise suppress the first-time question. A reset leaves the language alone.
        if (!toDefault && useLanguage && s.hasKey("CurrentLanguage"))
            setLanguage(readIndex(s, "CurrentLanguage", 0, 0, kLanguages - 1));
    }
    updateGui();
    firstTimeSettings = false;
}

void SettingsControl::resetToDefault(int block) {
    effectSnd();
    initializeSettings(true, block);
}

// ---- resolutions

std::vector<SettingsControl::Resolution> SettingsControl::collapseModes(const std::vector<window::DisplayMode>& modes) {
    std::vector<Resolution> out;
    // Merges neighbouring modes of equal size into one entry that keeps the index of the first.
    // Modes 1920x1080, 1920x1080, 1280x720 give two entries with modeIndex 0 and 2; equal sizes
    // that are not adjacent stay separate.
    for (size_t i = 0; i < modes.size(); ++i) {
        const window::DisplayMode& m = modes[i];
        if (m.width <= 0 || m.height <= 0) continue;
        if (!out.empty() && out.back().width == m.width && out.back().height == m.height) continue;
        // The index into the uncollapsed list is kept, because skipped and merged modes shift the
        // positions in the result.
        out.push_back({m.width, m.height, static_cast<int>(i)});
    }
    return out;
}

void SettingsControl::generateResolutionValues() {
    std::vector<window::DisplayMode> modes;
    if (displayModesSource) modes = displayModesSource();
    else if (window::Window* w = world().system<GraphicsSystem>().window()) modes = w->displayModes();
    resolutions = collapseModes(modes);
    if (Dropdown* d = resolutionDropDown.get()) {
        std::vector<std::string> texts;
        texts.reserve(resolutions.size() + 1);
        // Takes position 0, so list entry n stands for resolutions[n - 1]; the code that reads or
        // sets an option relies on this shift.
        texts.push_back(StringDataBase::GetStringSplit("Default/Padrão/По умолчанию"));
        for (const Resolution& r : resolutions) texts.push_back(std::to_string(r.width) + "x" + std::to_string(r.height));
        d->clearOptions();
        d->addOptions(texts);
    }
}

void SettingsControl::updateResolutionGui() {
    // In full screen the window's actual size wins over the stored option: if it first matches
    // resolutions[2], option 3 is shown. Otherwise the stored option is used when it lies in
    // 0..resolutions.size(), and 0 when it does not, as with a stored 9 and five resolutions.
    int shownOption = 0;
    window::Window* w = world().system<GraphicsSystem>().window();
    bool matched = false;
    if (w && w->isFullscreen()) {
        for (size_t i = 0; i < resolutions.size(); ++i)
            if (resolutions[i].width == w->width() && resolutions[i].height == w->height()) {
                shownOption = static_cast<int>(i) + 1;
                matched = true;
                break;
            }
    }
    if (!matched) {
        const int stored = world().settings().getInt("screenResolution", screenResolutionDefault);
        shownOption = stored >= 0 && stored <= static_cast<int>(resolutions.size()) ? stored : 0;
    }
    screenResolution = shownOption;
    if (Dropdown* d = resolutionDropDown.get()) {
        d->setValueWithoutNotify(shownOption);
        d->refreshShownValue();
    }
}

// A negative option is stored but changes nothing else; one past the end is remembered too but
// leaves the window alone. With three resolutions, 0 asks for mode -1, 3 uses resolutions[2], and
// 4 has no effect on the window.
void SettingsControl::setResolution(int option) {
    clickSnd();
    world().settings().setInt("screenResolution", option);
    if (option < 0) return;
    screenResolution = option;
    window::Window* w = world().system<GraphicsSystem>().window();
    if (!w) return;
    if (option == 0) w->setFullscreenMode(-1);
    else if (option <= static_cast<int>(resolutions.size())) w->setFullscreenMode(resolutions[option - 1].modeIndex);
}

// ---- the screen

void SettingsControl::updateGui() {
    showToggle(muteSoundToggle, muteSound);
    showToggle(muteMusicToggle, muteMusic);
    showToggle(typeSoundToggle, typeSound);
    showToggle(autoHideInvToggle, autoHideInv);
    showToggle(vSyncToggle, vSync);
    showToggle(floatingIconsToggle, floatingIcons);
    showToggle(showCrossHairToggle, showCrossHair);
    showToggle(quickTipsToggle, TipCalls::checkActive && TipCalls::checkActive());
    showSlider(masterVolumeSlider, masterVolume);
    showSlider(musicVolumeSlider, musicVolume);
    fillList(textureSizeDropDown.get(), kTextureSizes, textureSize);
    fillList(shadowQualityDropDown.get(), kShadowLevels, shadowQuality);
    fillList(antiAliasingDropDown.get(), kAntiAliasing, antiAliasing);
    fillList(verbSizeDropDown.get(), kVerbSizes, verbSize);
    // This list is not refilled like the others; its selection is renewed only when it disagrees
    // with screenResolution, and in touch mode it is left out.
    if (Dropdown* d = resolutionDropDown.get(); d && !android && d->value != screenResolution) updateResolutionGui();
    if (vSyncToggle) show(Ref<GameObject>(&vSyncToggle->gameObject()), !android);
    show(languageSelectPanel, useLanguage);
    const int lang = StringDataBase::CurrentLanguage();
    show(englishSelect, lang == 0);
    show(portuguesSelect, lang == 1);
    show(russianSelect, lang == 2);
}

// Collapses the lists before their page goes away, so that an expanded one is not left open across
// a page change.
void SettingsControl::closeOpenLists() {
    for (const Ref<Dropdown>* d :
         {&verbSizeDropDown, &textureSizeDropDown, &resolutionDropDown, &shadowQualityDropDown, &antiAliasingDropDown})
        if (Dropdown* x = d->get(); x && x->isExpanded()) x->hide();
}

void SettingsControl::click_Settings() {
    if (shown(settingsPanel)) closeOpenLists();
    // Shown before the page tests below, since those look at the parent chain: with the canvas
    // hidden, pages under it would count as closed and the audio page would be opened beside the
    // last used one.
    show(settingsCanvas, true);
    hideOverlays(true);
    if (!shown(audioPanel) && !shown(videoPanel) && !shown(otherPanel) && !shown(inputPCPanel) &&
        !shown(inputAndroidPanel))
        show(audioPanel, true);
    updateGui();
    effectSnd();
}

void SettingsControl::click_CloseSettings() {
    closeOpenLists();
    // Asked while the canvas is still visible. Leaving from the touch page has to end editing and
    // bring back the panel and backdrop that click_Controls hid, or the next opening would lack
    // them.
    if (shown(inputAndroidPanel)) {
        if (InputAndroidGUI* t = InputAndroidGUI::instance; t && t->editing()) t->enableConfig(false);
        show(settingsBackdrop, true);
        show(settingsPanel, true);
    }
    if (Inputs::instance && Inputs::IsPressKeyPanelShown()) show(Inputs::instance->pressKey_Panel, false);
    show(inputAndroidPanel, false);
    show(settingsCanvas, false);
    hidePauseMenu(false);
    hideOverlays(false);
    world().settings().save();
    effectSnd();
}

void SettingsControl::click_Audio() {
    show(videoPanel, false), show(otherPanel, false), show(inputPCPanel, false), show(inputAndroidPanel, false);
    show(audioPanel, true);
    clickSnd();
}

void SettingsControl::click_Video() {
    closeOpenLists();
    show(audioPanel, false), show(otherPanel, false), show(inputPCPanel, false), show(inputAndroidPanel, false);
    show(videoPanel, true);
    clickSnd();
}

void SettingsControl::click_Other() {
    closeOpenLists();
    show(audioPanel, false), show(videoPanel, false), show(inputPCPanel, false), show(inputAndroidPanel, false);
    show(otherPanel, true);
    clickSnd();
}

void SettingsControl::click_Privacy() {
    clickSnd();
    AnControl::OpenDataURL();
}

void SettingsControl::click_Controls() {
    closeOpenLists();
    show(audioPanel, false), show(videoPanel, false), show(otherPanel, false);
    // Touch mode without an inputAndroidPanel falls back to the key page, so the button does not
    // lead to an empty screen.
    const bool touchPage = (android || simulateAndroid) && inputAndroidPanel;
    show(inputPCPanel, !touchPage);
    if (touchPage) {
        // the controls are edited where they are played: panel and backdrop make way for them
        show(settingsPanel, false);
        show(settingsBackdrop, false);
        show(inputAndroidPanel, true);
        hidePauseMenu(true);
        if (InputAndroidGUI* t = InputAndroidGUI::instance) t->enableConfig(true);
    }
    clickSnd();
}

void SettingsControl::hideOverlays(bool hide) {
    // Restores the overlays recorded on hiding, skips refs that have become empty, and forgets the
    // list so that a second call has no effect.
    if (!hide) {
        for (Ref<GameObject>& o : hiddenOverlays_)
            if (o) o->setActive(true);
        hiddenOverlays_.clear();
        return;
    }
    if (!AdsControl::current) return;
    for (Ref<GameObject>& o : AdsControl::current->enableAtStart)
        if (o && o->activeSelf()) {
            // Only active objects get here, so ones that were already off are not switched on
            // later, and a repeated hide does not record the same object twice.
            o->setActive(false);
            hiddenOverlays_.push_back(o);
        }
}

void SettingsControl::hidePauseMenu(bool hide) {
    GuiControl* g = GuiControl::current;
    // The flag is raised only if a menu was open and closed here, so settings opened from
    // elsewhere do not bring up a pause menu on return.
    if (hide) {
        if (g && GuiControl::IsPauseMenuOpen()) {
            g->closePauseMenu();
            pauseMenuHidden_ = true;
        }
        return;
    }
    // back only while the game is still paused
    if (pauseMenuHidden_ && g && MainControl::GamePaused) g->openPauseMenu();
    pauseMenuHidden_ = false;
}

// Goes back from the touch page to the settings screen, while click_CloseSettings leaves both. A
// pause menu hidden by click_Controls returns here as well.
void SettingsControl::closeAndroidControls() {
    if (InputAndroidGUI* t = InputAndroidGUI::instance; t && t->editing()) t->enableConfig(false);
    show(inputAndroidPanel, false);
    show(settingsBackdrop, true);
    show(settingsPanel, true);
    hidePauseMenu(false);
    // click_Controls closed the other pages, so the audio page is shown instead of an empty panel.
    if (!shown(audioPanel) && !shown(videoPanel) && !shown(otherPanel) && !shown(inputPCPanel)) show(audioPanel, true);
    clickSnd();
}

void SettingsControl::setDefaultAndroidControls() {
    if (Inputs::instance) Inputs::instance->resetToDefault();
    if (InputAndroidGUI* t = InputAndroidGUI::instance) t->setToDefault();
    effectSnd();
}

// The static entry points work on the current instance and do nothing, or answer false, while
// there is none.
void SettingsControl::OpenMenu() {
    if (instance) instance->click_Settings();
}
void SettingsControl::CloseMenu() {
    if (instance) instance->click_CloseSettings();
}
bool SettingsControl::IsOpen() {
    // While a key prompt is up the screen is reported as not open, even if its canvas is still
    // active.
    if (!instance || Inputs::IsPressKeyPanelShown()) return false;
    return shown(instance->settingsCanvas);
}
bool SettingsControl::IsAndroidControlsOpen() { return instance && shown(instance->inputAndroidPanel); }
void SettingsControl::CloseAndroidControls() {
    if (instance) instance->closeAndroidControls();
}

}  // namespace tarvex
