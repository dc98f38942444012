#include "player/inputs.h"

#include <array>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "player/input_gui_button.h"
#include "shell/snd_control.h"
#include "text/settings_control.h"

namespace tarvex {

TARVEX_COMPONENT(Inputs);

namespace {

#define TARVEX_BINDING(name, code) Inputs::Binding{#name, &Inputs::name, code}
const std::array kBindings{
    TARVEX_BINDING(W, 119), TARVEX_BINDING(UpArrow, 273), TARVEX_BINDING(S, 115), TARVEX_BINDING(DownArrow, 274),
    TARVEX_BINDING(A, 97), TARVEX_BINDING(LeftArrow, 276), TARVEX_BINDING(D, 100), TARVEX_BINDING(RightArrow, 275),
    TARVEX_BINDING(mouseLeft, 323), TARVEX_BINDING(mouseRight, 324), TARVEX_BINDING(mouseMiddle, 325),
    TARVEX_BINDING(Space, 32), TARVEX_BINDING(LeftControl, 306), TARVEX_BINDING(RightControl, 305),
    TARVEX_BINDING(LeftShift, 304), TARVEX_BINDING(RightShift, 303), TARVEX_BINDING(E, 101), TARVEX_BINDING(F, 102),
    TARVEX_BINDING(G, 103), TARVEX_BINDING(H, 104), TARVEX_BINDING(L, 108), TARVEX_BINDING(O, 111),
    TARVEX_BINDING(Q, 113), TARVEX_BINDING(R, 114), TARVEX_BINDING(T, 116), TARVEX_BINDING(B, 98),
    TARVEX_BINDING(Z, 122), TARVEX_BINDING(X, 120), TARVEX_BINDING(V, 118), TARVEX_BINDING(C, 99),
    TARVEX_BINDING(I, 105), TARVEX_BINDING(Tab, 9), TARVEX_BINDING(Return, 13), TARVEX_BINDING(Backspace, 8),
    TARVEX_BINDING(Plus, 0), TARVEX_BINDING(Minus, 45), TARVEX_BINDING(KeypadEnter, 271),
    TARVEX_BINDING(KeypadMinus, 269), TARVEX_BINDING(KeypadPlus, 270), TARVEX_BINDING(Equal, 61),
    TARVEX_BINDING(Escape, 27), TARVEX_BINDING(Menu, 319), TARVEX_BINDING(Pause, 19), TARVEX_BINDING(F4, 285),
    TARVEX_BINDING(F5, 286), TARVEX_BINDING(F7, 288), TARVEX_BINDING(F9, 290),
    TARVEX_BINDING(U, 117), TARVEX_BINDING(J, 106), TARVEX_BINDING(N, 110), TARVEX_BINDING(M, 109),
    TARVEX_BINDING(K, 107), TARVEX_BINDING(LeftAlt, 308),
};
#undef TARVEX_BINDING

// A stored code is usable when some key has it; 0 ("no key") only for a binding whose default is none.
bool usableCode(const Inputs::Binding& b, int code) {
    if (code == 0) return b.defaultCode == 0;
    return isValidKeyCode(code);
}

}  // namespace

void Inputs::describe(ClassInfo<Inputs>& c) {
    c.field("dontDestroy", &Inputs::dontDestroy).field("inputPanel", &Inputs::inputPanel)
        .field("pressKey_Panel", &Inputs::pressKey_Panel).field("guiButtons", &Inputs::guiButtons)
        .field("testKeyTXT", &Inputs::testKeyTXT).field("invertMouseToggle", &Inputs::invertMouseToggle)
        .field("invertLookToggle", &Inputs::invertLookToggle).field("smoothModeToggle", &Inputs::smoothModeToggle)
        .field("smoothPCModeToggle", &Inputs::smoothPCModeToggle)
        .field("dualStickModeToggle", &Inputs::dualStickModeToggle)
        .field("mouseSensSlider", &Inputs::mouseSensSlider).field("lookSensSlider", &Inputs::lookSensSlider)
        .method("init", &Inputs::init).method("resetToDefault", &Inputs::resetToDefault)
        .method("listenToKey", &Inputs::listenToKey).method("click_Controls", &Inputs::click_Controls)
        .method("click_ResetToDefault", &Inputs::click_ResetToDefault)
        .method("setInvertMouse", &Inputs::setInvertMouse).method("setSmoothMode", &Inputs::setSmoothMode)
        .method("setMouseSensitivity", &Inputs::setMouseSensitivity)
        .method("setDualStickMode", &Inputs::setDualStickMode).method("saveKey", &Inputs::saveKey);
}

std::span<const Inputs::Binding> Inputs::bindings() { return kBindings; }

const Inputs::Binding* Inputs::findBinding(std::string_view name) {
    for (const Binding& b : kBindings)
        if (name == b.name) return &b;
    return nullptr;
}

int* Inputs::findKey(std::string_view name) {
    const Binding* b = findBinding(name);
    return b ? b->field : nullptr;
}

bool Inputs::setKey(std::string_view name, int code) {
    for (size_t i = 0; i < kBindings.size(); ++i) {
        if (name != kBindings[i].name) continue;
        if (held_) heldCodes_[i] = code;
        else *kBindings[i].field = code;
        return true;
    }
    return false;
}

int Inputs::keyOf(std::string_view name) {
    for (size_t i = 0; i < kBindings.size(); ++i)
        if (name == kBindings[i].name) return held_ ? heldCodes_[i] : *kBindings[i].field;
    return -1;
}

void Inputs::holdBindings(bool hold) {
    if (hold == held_) return;
    if (hold) {
        heldCodes_.resize(kBindings.size());
        for (size_t i = 0; i < kBindings.size(); ++i) {
            heldCodes_[i] = *kBindings[i].field;
            *kBindings[i].field = 0;
        }
    } else {
        for (size_t i = 0; i < kBindings.size(); ++i) *kBindings[i].field = heldCodes_[i];
    }
    held_ = hold;
}

void Inputs::defaultKeyMapping(bool phone) {
    for (size_t i = 0; i < kBindings.size(); ++i) {
        *kBindings[i].field = held_ ? 0 : kBindings[i].defaultCode;
        if (held_) heldCodes_[i] = kBindings[i].defaultCode;
    }
    testKey = static_cast<int>(KeyCode::PageUp);
    invertMouse = smoothMode = dualStickMode = false;
    mouseSensibility = phone ? 0.75f : 1.0f;
    sensFactor = phone ? 1.25f : 10.0f;
}

void Inputs::defaultKeyMapping() { defaultKeyMapping(SettingsControl::android); }

bool Inputs::IsPressKeyPanelShown() {
    const GameObject* p = instance ? instance->pressKey_Panel.get() : nullptr;
    return p && p->activeInHierarchy();
}

std::string Inputs::formatKeyString(int keyCode) {
    switch (keyCode) {
        case static_cast<int>(KeyCode::Mouse0): return "Mouse Left";
        case static_cast<int>(KeyCode::Mouse1): return "Mouse Right";
        case static_cast<int>(KeyCode::Mouse2): return "Mouse Middle";
        default: break;
    }
    if (!isValidKeyCode(keyCode)) return {};
    return std::string(keyCodeName(keyCode));
}

void Inputs::awake() {
    if (instance && instance != this) {
        world().destroy(&gameObject());
        return;
    }
    instance = this;
    if (dontDestroy) world().dontDestroyOnLoad(&gameObject());
    init();
}

void Inputs::onDestroy() {
    if (instance == this) {
        holdBindings(false);
        instance = nullptr;
    }
}

SettingsStore* Inputs::store() const { return &world().settings(); }

void Inputs::init() {
    firstTimeSettings = true;
    defaultKeyMapping();
    updateGui2(false);
    // every stored binding, not only those with a button on this page, so a rebind holds everywhere
    SettingsStore& s = *store();
    for (const Binding& b : kBindings) {
        if (!s.hasKey(b.name)) continue;
        const int code = s.getInt(b.name, b.defaultCode);
        if (usableCode(b, code)) setKey(b.name, code);
        else Log::warn(std::string("Inputs: stored key code ") + std::to_string(code) + " for '" + b.name +
                       "' is no key; the default stays");
    }
    for (auto& ref : guiButtons)
        if (InputGuiButton* btn = ref.get()) updateGui(*btn);
    if (Text* t = testKeyTXT.get()) t->text = formatKeyString(testKey);
    firstTimeSettings = false;
}

void Inputs::loadKey(InputGuiButton& button) {
    const Binding* b = findBinding(button.keyString);
    SettingsStore& s = *store();
    if (b && s.hasKey(b->name)) {
        const int code = s.getInt(b->name, b->defaultCode);
        if (usableCode(*b, code)) setKey(b->name, code);
    }
    updateGui(button);
}

void Inputs::updateGui(InputGuiButton& button) {
    const int code = keyOf(button.keyString);
    if (code >= 0) button.showKey(formatKeyString(code));
}

void Inputs::saveKey(int keyCodePressed) {
    InputGuiButton* btn = InputGuiButton::current;
    if (!btn || btn->keyString.empty()) {
        Log::info("Inputs -> saveKeys() -> keyString vazia! Abort...");
        return;
    }
    const Binding* b = findBinding(btn->keyString);
    if (!b) {
        Log::warn("Inputs: no binding named '" + btn->keyString + "'");
        return;
    }
    if (!usableCode(*b, keyCodePressed)) {
        Log::warn("Inputs: key code " + std::to_string(keyCodePressed) + " is no key; '" + b->name + "' unchanged");
        return;
    }
    setKey(b->name, keyCodePressed);
    store()->setInt(b->name, keyCodePressed);
    btn->showKey(formatKeyString(keyCodePressed));
}

bool Inputs::loadBool(const char* key, bool current, bool toDefault, void (Inputs::*setter)(bool)) {
    SettingsStore& s = *store();
    const int stored = s.getInt(key, -1);
    if (toDefault || !s.hasKey(key) || (stored != 0 && stored != 1)) {
        (this->*setter)(current);
        return current;
    }
    return stored == 1;
}

void Inputs::updateGui2(bool toDefault) {
    invertMouse = loadBool("invertMouse", invertMouse, toDefault, &Inputs::setInvertMouse);
    smoothMode = loadBool("smoothMode", smoothMode, toDefault, &Inputs::setSmoothMode);
    SettingsStore& s = *store();
    const float stored = s.getFloat("mouseSensibility", -1);
    const bool usable = s.hasKey("mouseSensibility") && std::isfinite(stored) && stored >= 0 && stored <= 2;
    if (toDefault || !usable) setMouseSensitivity(mouseSensibility * sensFactor);
    else mouseSensibility = stored;
    dualStickMode = loadBool("dualStickMode", dualStickMode, toDefault, &Inputs::setDualStickMode);
    showToggles();
    showSliders();
}

void Inputs::showToggles() {
    for (Toggle* t : {invertMouseToggle.get(), invertLookToggle.get()})
        if (t) t->setIsOnWithoutNotify(invertMouse);
    for (Toggle* t : {smoothModeToggle.get(), smoothPCModeToggle.get()})
        if (t) t->setIsOnWithoutNotify(smoothMode);
    if (Toggle* t = dualStickModeToggle.get()) t->setIsOnWithoutNotify(dualStickMode);
}

void Inputs::showSliders() {
    for (Slider* sl : {mouseSensSlider.get(), lookSensSlider.get()}) {
        if (!sl) continue;
        sl->maxValue = sensFactor * 2;
        sl->setValueWithoutNotify(sensFactor * mouseSensibility);
    }
}

void Inputs::resetToDefault() {
    defaultKeyMapping();
    updateGui2(true);
    InputGuiButton* was = InputGuiButton::current;
    for (auto& ref : guiButtons) {
        InputGuiButton* btn = ref.get();
        const Binding* b = btn ? findBinding(btn->keyString) : nullptr;
        if (!b) continue;
        InputGuiButton::current = btn;
        if (b->defaultCode == 0) {
            // an unbound default shows "None" and leaves no stored code behind
            store()->deleteKey(b->name);
            btn->showKey(formatKeyString(0));
        } else {
            saveKey(b->defaultCode);
        }
    }
    InputGuiButton::current = was;
}

void Inputs::listenToKey(const std::string& keyString) {
    (void)keyString;  // the current button names the binding
    if (GameObject* p = pressKey_Panel.get()) p->setActive(true);
}

void Inputs::clickSound(int index) const {
    if (!firstTimeSettings && !SettingsControl::muteSound) SndControl::PlaySndGui(index, 1);
}

void Inputs::click_Controls() {
    SndControl::PlaySndGui(2, 1);
    if (GameObject* p = inputPanel.get()) p->setActive(!p->activeSelf());
}

void Inputs::click_ResetToDefault() {
    SndControl::PlaySndGui(2, 1);
    resetToDefault();
}

void Inputs::setInvertMouse(bool set) {
    clickSound(1);
    invertMouse = set;
    store()->setInt("invertMouse", set ? 1 : 0);
    showToggles();
}

void Inputs::setSmoothMode(bool set) {
    clickSound(1);
    smoothMode = set;
    store()->setInt("smoothMode", set ? 1 : 0);
    showToggles();
}

void Inputs::setDualStickMode(bool set) {
    clickSound(1);
    dualStickMode = set;
    store()->setInt("dualStickMode", set ? 1 : 0);
    showToggles();
    if (onDualStickModeChanged) onDualStickModeChanged();
}

void Inputs::setMouseSensitivity(float mouseSens) {
    if (!firstTimeSettings) SndControl::PlaySndGui(0, 1);
    if (!std::isfinite(mouseSens) || !(sensFactor > 0)) return;
    mouseSensibility = clamp(mouseSens / sensFactor, 0, 2);
    store()->setFloat("mouseSensibility", mouseSensibility);
    for (Slider* sl : {mouseSensSlider.get(), lookSensSlider.get()})
        if (sl) sl->setValueWithoutNotify(mouseSens);
}

}  // namespace tarvex
