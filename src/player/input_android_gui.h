#pragma once
// The one touch canvas: holds every stick and button, shows and hides them by index, switches
// between the one-stick and dual-stick layouts, and runs the layout editor whose positions are
// stored.
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class Canvas;

class InputAndroidGUI : public Component {
public:
    static inline InputAndroidGUI* instance = nullptr;
    bool dontDestroy = true;
    Ref<Canvas> canvas;
    int editSortingOrder = 7;
    bool autoDisableAtStart = true;
    bool debugEnableAll = false;
    std::vector<Ref<GameObject>> axisGUI;     ///< the sticks' frames, by index
    std::vector<Ref<GameObject>> buttonsGUI;  ///< the buttons, by index

    void disableAll();
    void enableAll(bool allAxis, bool allButtons);
    /// Hides everything, then shows the listed sticks and buttons; -1 in a list shows all of them.
    void activateIndex(const std::vector<int>& guiIndex, const std::vector<int>& buttonIndex);
    void updateDualStickMode();
    void setToDefault();
    /// Switches the layout editor on or off; leaving it stores the positions.
    void enableConfig(bool active);
    bool editing() const { return editing_; }

    void awake() override;
    void start() override;
    void onDestroy() override;
    static void describe(ClassInfo<InputAndroidGUI>& c);

private:
    static void setActive(const Ref<GameObject>& g, bool on);
    bool editing_ = false;
};

}  // namespace tarvex
