#pragma once
// One binding button of the controls page: shows the key of the binding it rebinds and, pressed,
// opens the key prompt for it.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class Text;

class InputGuiButton : public Component {
public:
    /// The button being rebound.
    static inline InputGuiButton* current = nullptr;
    std::string keyString;  ///< the Inputs binding it rebinds (also its stored key)
    Ref<Text> guiKeyText;   ///< shows the key; its own object's or a child's when empty

    /// Bound to the button: makes this the current one and opens the key prompt.
    void onClickButton();
    void setCurrent();
    /// Shows a key name on the button.
    void showKey(const std::string& name);

    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    static void describe(ClassInfo<InputGuiButton>& c);
};

}  // namespace tarvex
