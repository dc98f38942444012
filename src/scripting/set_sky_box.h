#pragma once
// Switches the scene's sky and ambient light, and objects with them, when enabled or disabled.
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/core/game_object.h"
#include "scripting/render_settings.h"

namespace tarvex {

/// One sky and light setting with the objects that go with it.
struct SkyMode {
    std::string skyBox;  ///< name of the sky material
    AmbientMode ambientMode = AmbientMode::Skybox;  ///< an int in data (0 sky, 1 three colours, 3 flat)
    Color ambientColor{0.2f, 0.2f, 0.2f, 1};        ///< flat mode
    Color ambientSkyColor{0.2f, 0.2f, 0.2f, 1};     ///< three-colour mode
    Color ambientEquatorColor{0.2f, 0.2f, 0.2f, 1};
    Color ambientGroundColor{0.2f, 0.2f, 0.2f, 1};
    std::vector<Ref<GameObject>> disableObjs, enableObjs, toggleObjs;

    static void describe(StructInfo<SkyMode>& s) {
        s.field("skyBox", &SkyMode::skyBox).field("ambientMode", &SkyMode::ambientMode)
         .field("ambientColor", &SkyMode::ambientColor).field("ambientSkyColor", &SkyMode::ambientSkyColor)
         .field("ambientEquatorColor", &SkyMode::ambientEquatorColor)
         .field("ambientGroundColor", &SkyMode::ambientGroundColor).field("disableObjs", &SkyMode::disableObjs)
         .field("enableObjs", &SkyMode::enableObjs).field("toggleObjs", &SkyMode::toggleObjs);
    }
};

class SetSkyBox : public Component {
public:
    bool applyOnEnable = true;    ///< "onEnable" in data
    int enableIndex = 1;
    bool applyOnDisable = false;  ///< "onDisable" in data
    int disableIndex = 0;
    int currentIndex = 0;         ///< the mode applied last
    std::vector<SkyMode> skyModes;
    bool contextSkip = false;
    bool isEnable = false;        ///< enabled as far as this component knows

    /// Applies mode `index` (mode 0 when outside the list); nothing while this component is
    /// disabled or without modes.
    void setSkyMode(int index);
    void applyEnableContext() { setSkyMode(enableIndex); }
    void applyDisableContext() { setSkyMode(disableIndex); }

    void onEnable() override;
    void onDisable() override;

    static void describe(ClassInfo<SetSkyBox>& c);
};

}  // namespace tarvex
