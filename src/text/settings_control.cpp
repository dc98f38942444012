#include "text/settings_control.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "shell/main_control.h"

namespace tarvex {

TARVEX_COMPONENT(SettingsControl);

void SettingsControl::describe(ClassInfo<SettingsControl>& c) {
    c.field("simulateAndroid", &SettingsControl::simulateAndroid).field("dontDestroy", &SettingsControl::dontDestroy)
        .method("stopContext", &SettingsControl::stopContext)
        .method("debugCurrentState", &SettingsControl::debugCurrentState);
}

namespace {
/// On a desktop with touch controls simulated the left mouse button is a finger while the cursor
/// is free, so the on-screen controls can be pressed with it.
void applyPlatform(World& w) { w.input().setMouseIsFinger(SettingsControl::android && !MainControl::mobile); }
}  // namespace

void SettingsControl::awake() {
    if (instance && instance != this) {
        world().destroy(&gameObject());
        return;
    }
    instance = this;
    if (dontDestroy) world().dontDestroyOnLoad(&gameObject());
    android = MainControl::mobile;
    html5 = !android && MainControl::web;
    if (simulateAndroidRequested) simulateAndroid = true;
    if (simulateAndroid) android = true;
    applyPlatform(world());
}

void SettingsControl::onDestroy() {
    if (instance != this) return;
    instance = nullptr;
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
              "\nshadowQuality = " + std::to_string(shadowQuality));
}

// Until the settings screen is built no instance is live: the screen operations are silent.
void SettingsControl::OpenMenu() {}
void SettingsControl::CloseMenu() {}
bool SettingsControl::IsOpen() { return false; }
bool SettingsControl::IsAndroidControlsOpen() { return false; }
void SettingsControl::CloseAndroidControls() {}

}  // namespace tarvex
