#pragma once
// A world with the sound and GUI controllers and a settings controller started on a given store,
// and the settings statics put back to their values before the first load.
#include <filesystem>
#include <functional>
#include <string>

#include "../sound/snd_fixture.h"
#include "platform/core/settings_store.h"
#include "platform/core/template.h"
#include "player/inputs.h"
#include "shell/gui_control.h"
#include "support/temp_dir.h"
#include "text/settings_control.h"

namespace tarvex::test {

/// Puts every setting static back to its value before the first load.
inline void resetStatics() {
    using S = SettingsControl;
    S::firstTimeSettings = true;
    S::android = S::html5 = S::simulateAndroidRequested = false;
    S::muteSound = false, S::masterVolume = 1, S::musicVolume = 1, S::muteMusic = false, S::typeSound = true;
    S::vSync = false, S::textureSize = 0, S::screenResolution = 0, S::shadowQuality = 1, S::antiAliasing = 1;
    S::autoHideInv = true, S::verbSize = 2, S::floatingIcons = false, S::showCrossHair = true;
    S::WaitingLanguage = S::WaitingConfig = false;
    S::renderQuality = {};
    S::setPlatformDefaults(false);
    Inputs::defaultKeyMapping(false);
}

/// A path for a settings file `name` that does not exist yet, in a folder of this test process
/// alone (removed when the process ends).
inline std::string tempFile(const char* name) {
    static const TempFolder folder("settings");
    auto p = folder.path / (std::string(name) + ".json");
    std::filesystem::remove(p);
    return p.string();
}

/// A world with the sound and GUI controllers and a settings controller, started on a store
/// filled by `fill`.
struct SettingsWorld {
    World w;
    SndControl* snd = nullptr;
    AudioSource* guiSrc = nullptr;
    SettingsControl* settings = nullptr;

    /// `setup` sets fields of the controller before it starts.
    explicit SettingsWorld(const std::function<void(SettingsStore&)>& fill, bool phone = false,
                           WorldOptions options = {}, const std::function<void(SettingsControl&)>& setup = {})
        : w(options) {
        resetStatics();
        fill(w.settings());
        w.instantiate(Template::load("shell/snd_control"));
        w.instantiate(Template::load("shell/gui_control"));
        snd = SndControl::current;
        if (snd) {
            toneSounds(*snd);
            snd->musics = {tone("m0", 1), tone("m1", 1)};
        }
        if (GuiControl::current) guiSrc = GuiControl::current->guiSource.get();
        GameObject* g = w.createObject("SettingsControl");
        g->setActive(false);
        settings = g->addComponent<SettingsControl>();
        settings->simulateAndroid = phone;
        if (setup) setup(*settings);
        g->setActive(true);
        w.step(kFrame);
    }
    ~SettingsWorld() { resetStatics(); }
    int guiSounds() const { return guiSrc && guiSrc->voice() ? guiSrc->voice()->oneShotCount() : -1; }
};

}  // namespace tarvex::test
