#pragma once
// The key-binding table and the controls page: one bindable key code per named binding (read by
// the other subsystems instead of fixed keys), the look options, and their loading and storing in
// the settings store. A binding is stored under its field name as an integer key code; the options
// under "invertMouse", "smoothMode", "dualStickMode" (0 or 1) and "mouseSensibility" (float).
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/core/key_code.h"

namespace tarvex {

class InputGuiButton;
class SettingsStore;
class Slider;
class Text;
class Toggle;

class Inputs : public Component {
public:
    static inline Inputs* instance = nullptr;
    /// True until the first load of the stored bindings is done (suppresses click sounds).
    static inline bool firstTimeSettings = true;
    static inline int testKey = static_cast<int>(KeyCode::PageUp);

    // Engine axes read for looking and scrolling.
    static inline std::string axisX = "Mouse X";
    static inline std::string axisY = "Mouse Y";
    static inline std::string axisW = "Mouse ScrollWheel";

    // Bindings (stored key codes), in declaration order.
    static inline int W = 119, UpArrow = 273, S = 115, DownArrow = 274, A = 97, LeftArrow = 276, D = 100,
                      RightArrow = 275;
    static inline int mouseLeft = 323, mouseRight = 324, mouseMiddle = 325;
    static inline int Space = 32, LeftControl = 306, RightControl = 305, LeftShift = 304, RightShift = 303;
    static inline int E = 101, F = 102, G = 103, H = 104, L = 108, O = 111, Q = 113, R = 114, T = 116, B = 98,
                      Z = 122, X = 120, V = 118, C = 99, I = 105;
    static inline int Tab = 9, Return = 13, Backspace = 8;
    static inline int Plus = 0;  ///< no default key; bound only when a value was stored
    static inline int Minus = 45, KeypadEnter = 271, KeypadMinus = 269, KeypadPlus = 270, Equal = 61;
    static inline int Escape = 27, Menu = 319, Pause = 19;
    static inline int F4 = 285, F5 = 286, F7 = 288, F9 = 290;
    // the sight's turrets (elevation up / down, windage left / right), range card and hold breath
    static inline int U = 117, J = 106, N = 110, M = 109, K = 107, LeftAlt = 308;

    // Look options.
    static inline bool invertMouse = false;
    static inline bool smoothMode = false;
    static inline bool dualStickMode = false;
    /// Look sensitivity, 0..2 (desktop default 1, phone 0.75).
    static inline float mouseSensibility = 1.0f;
    /// Scale of the sensitivity slider and of the look smoothing (desktop 10, phone 1.25); not stored.
    static inline float sensFactor = 10.0f;
    /// Called after the dual-stick mode changed, for the touch controls to rebuild their layout.
    static inline std::function<void()> onDualStickModeChanged;

    /// One binding: its field name (also its stored key), the field and its default code.
    struct Binding {
        const char* name;
        int* field;
        int defaultCode;
    };
    /// Every binding in declaration order.
    static std::span<const Binding> bindings();
    /// The binding field of that name, or null.
    static int* findKey(std::string_view name);
    /// The binding of that name, or null.
    static const Binding* findBinding(std::string_view name);

    bool dontDestroy = true;              ///< survive scene loads
    Ref<GameObject> inputPanel;           ///< the controls page
    Ref<GameObject> pressKey_Panel;       ///< the key prompt panel (carries PressInputKey)
    std::vector<Ref<InputGuiButton>> guiButtons;
    Ref<Text> testKeyTXT;
    Ref<Toggle> invertMouseToggle, invertLookToggle;    ///< both show invertMouse
    Ref<Toggle> smoothModeToggle, smoothPCModeToggle;   ///< both show smoothMode
    Ref<Toggle> dualStickModeToggle;
    Ref<Slider> mouseSensSlider, lookSensSlider;         ///< both show the sensitivity

    /// Every binding and option back to its default; `phone` picks the phone sensitivity values.
    static void defaultKeyMapping(bool phone);
    /// The same with the platform the settings decided.
    void defaultKeyMapping();
    /// The key prompt of the controls page is shown (false without an instance).
    static bool IsPressKeyPanelShown();
    /// The display name of a key code ("LeftShift", "Mouse Left"); empty for a number no key has.
    static std::string formatKeyString(int keyCode);

    /// Defaults, then the stored options and bindings, then the widgets.
    void init();
    /// Loads the stored code of the button's binding (when valid) and shows it.
    void loadKey(InputGuiButton& button);
    /// Binds the key to the current binding button, stores and shows it.
    void saveKey(int keyCodePressed);
    /// Shows the button's binding on it.
    void updateGui(InputGuiButton& button);
    /// Loads (or, with toDefault or nothing stored, stores) the options and shows them.
    void updateGui2(bool toDefault);
    /// Every binding and option back to its default, stored.
    void resetToDefault();
    /// Shows the key prompt for a binding.
    void listenToKey(const std::string& keyString);
    void click_Controls();
    void click_ResetToDefault();
    void setInvertMouse(bool set);
    void setSmoothMode(bool set);
    /// `mouseSens` is the slider value (mouseSensibility × sensFactor).
    void setMouseSensitivity(float mouseSens);
    void setDualStickMode(bool set);

    /// While the key prompt listens every binding reads as 0 (no key), so the key being bound does
    /// not also fire its hot key; releasing puts the (possibly rebound) codes back.
    static void holdBindings(bool hold);
    static bool bindingsHeld() { return held_; }

    void awake() override;
    void onDestroy() override;
    static void describe(ClassInfo<Inputs>& c);

private:
    /// Sets a binding by name, into the held copy while bindings are held. False for no such binding.
    static bool setKey(std::string_view name, int code);
    /// A binding's code by name (the held copy while held); -1 for no such binding.
    static int keyOf(std::string_view name);
    SettingsStore* store() const;
    bool loadBool(const char* key, bool current, bool toDefault, void (Inputs::*setter)(bool));
    void showToggles();
    void showSliders();
    void clickSound(int index) const;

    static inline bool held_ = false;
    static inline std::vector<int> heldCodes_;
};

}  // namespace tarvex
