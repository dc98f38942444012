#pragma once
// The key-binding table: one bindable key code per named binding, and the look options. The other
// subsystems read these statics instead of fixed keys. Loading, storing and rebinding are added with
// the controls page; until then the defaults below are in force.
#include <string>

#include "platform/core/class_registry.h"
#include "platform/core/key_code.h"

namespace tarvex {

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

    // Look options.
    static inline bool invertMouse = false;
    static inline bool smoothMode = false;
    static inline bool dualStickMode = false;
    /// Look sensitivity, 0..2 (desktop default 1, phone 0.75).
    static inline float mouseSensibility = 1.0f;
    /// Scale of the sensitivity slider and of the look smoothing (desktop 10, phone 1.25); not stored.
    static inline float sensFactor = 10.0f;

    /// Every binding and option back to its default; `phone` picks the phone sensitivity values.
    static void defaultKeyMapping(bool phone);
    /// The key prompt of the controls page is waiting for a key (false without an instance).
    static bool IsPressKeyPanelShown();
};

}  // namespace tarvex
