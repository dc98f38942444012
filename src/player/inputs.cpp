#include "player/inputs.h"

namespace tarvex {

void Inputs::defaultKeyMapping(bool phone) {
    W = 119; UpArrow = 273; S = 115; DownArrow = 274; A = 97; LeftArrow = 276; D = 100; RightArrow = 275;
    mouseLeft = 323; mouseRight = 324; mouseMiddle = 325;
    Space = 32; LeftControl = 306; RightControl = 305; LeftShift = 304; RightShift = 303;
    E = 101; F = 102; G = 103; H = 104; L = 108; O = 111; Q = 113; R = 114; T = 116; B = 98;
    Z = 122; X = 120; V = 118; C = 99; I = 105;
    Tab = 9; Return = 13; Backspace = 8; Plus = 0;
    Minus = 45; KeypadEnter = 271; KeypadMinus = 269; KeypadPlus = 270; Equal = 61;
    Escape = 27; Menu = 319; Pause = 19;
    F4 = 285; F5 = 286; F7 = 288; F9 = 290;
    testKey = static_cast<int>(KeyCode::PageUp);
    invertMouse = smoothMode = dualStickMode = false;
    mouseSensibility = phone ? 0.75f : 1.0f;
    sensFactor = phone ? 1.25f : 10.0f;
}

// The controls page comes later; until then there is no key prompt.
bool Inputs::IsPressKeyPanelShown() { return false; }

}  // namespace tarvex
