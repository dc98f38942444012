#pragma once
// Placed in a scene: decides which touch sticks and buttons are shown there, and when (in a game
// mode, once loads and level changes are over, on phones or always).
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class InputAndroidGUI;

class EnableAndroidGUI : public Component {
public:
    bool isOn = false;          ///< this component's controls are shown
    bool enableAndroid = true;  ///< shown on phones (or with touch controls simulated)
    bool enableAlways = false;  ///< shown on every platform
    bool autoDisable = true;    ///< hidden when this component is disabled
    std::vector<int> axisGUI;     ///< stick indices of the canvas; -1 all
    std::vector<int> buttonsGUI;  ///< button indices of the canvas; -1 all
    int onlyGameMode = 1;         ///< -1 any mode

    void enableGui(bool active);

    void onEnable() override;
    void onDisable() override;
    static void describe(ClassInfo<EnableAndroidGUI>& c);

private:
    bool wanted() const;
    bool modeMatches() const;
    void showMoveWhileFree(InputAndroidGUI& gui);
    Routine visibility();
    RoutineId routine_;
};

}  // namespace tarvex
