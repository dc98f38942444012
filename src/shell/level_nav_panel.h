#pragma once
// The eight on-screen direction buttons (up, down, left, right, top-left, top-right, bottom-left,
// bottom-right) of level navigation. A button asks the current level to navigate that way. The
// buttons hide while the game is out of free play and come back when it returns.
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/ui/button.h"

namespace tarvex {

class LevelNavPanel : public Component {
public:
    static inline LevelNavPanel* current = nullptr;
    bool clearInstance = false;           ///< forget `current` when disabled
    bool isVisible = false;               ///< the panel is in use
    bool hide = false;                    ///< the buttons are hidden because the game left free play
    std::vector<Ref<Button>> navButtons;  ///< eight, in direction order

    /// Every button becomes non-interactive and stops catching the pointer; unless `hideOnly`,
    /// the panel is no longer in use.
    void clear(bool hideOnly);
    /// Lets the current level switch its buttons on; the panel is then in use.
    void refresh();
    void setButton(int index, bool active);
    /// Bound to the eight buttons: the current level navigates in direction `buttonIndex`.
    void buttonPress(int buttonIndex);
    void debugRefresh() { refresh(); }

    void awake() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(ClassInfo<LevelNavPanel>& c);
};

}  // namespace tarvex
