#pragma once
// The save and load screen: numbered slot buttons, each showing the screenshot and date of the game
// saved there, or " - EMPTY - ". Opened in load mode from the main menu and in save or load mode
// from the pause menu; Escape and the restart key close it. Static operations do nothing without a
// live screen.
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class Canvas;
class Image;
class Text;

class SaveLoadGUI : public Component {
public:
    static inline SaveLoadGUI* instance = nullptr;

    Ref<Canvas> saveLoadCanvas;  ///< the screen; enabled while open
    Ref<GameObject> slotsPanel;  ///< holds the slot buttons
    /// 0 image of an empty slot, 1 image of a slot with a screenshot, 2 text of an empty slot,
    /// 3 text of a used slot.
    std::vector<Color> colors{{0.2f, 0.2f, 0.22f, 0.9f}, {1, 1, 1, 1}, {0.7f, 0.7f, 0.7f, 1}, {1, 1, 1, 1}};
    std::vector<Ref<Image>> slots;  ///< slot buttons; the position is the slot number
    int currentMode = 0;            ///< 0 closed or view only, 1 save, 2 load
    Ref<Text> currentModeTxt;       ///< the screen's title

    /// True while the live screen's canvas is enabled.
    static bool IsOpen();
    /// Opens the screen in a mode (1 save, 2 load).
    static void OpenGUI(int mode);
    static void CloseGUI();

    void clickOpenSaveLoad(int mode);
    /// Saves into or loads from slot number `slot`.
    void clickSlot(int slot);
    void clickBack();
    /// Redraws every slot from the save files.
    void updateSlots();
    /// Collects every image below the slots panel as the slots (editor operation).
    void contextGetSlots();

    void awake() override;
    void onDestroy() override;

    static void describe(ClassInfo<SaveLoadGUI>& c);

private:
    void close();
    void wireButtons();
};

}  // namespace tarvex
