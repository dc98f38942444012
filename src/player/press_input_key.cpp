#include "player/press_input_key.h"

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "player/inputs.h"
#include "shell/snd_control.h"

namespace tarvex {

TARVEX_COMPONENT(PressInputKey);

void PressInputKey::onEnable() {
    isListening = true;
    openedFrame_ = time().frameCount();
    Inputs::holdBindings(true);
    SndControl::PlaySnd(2, 1);
}

void PressInputKey::onDisable() {
    isListening = false;
    Inputs::holdBindings(false);
}

void PressInputKey::update() {
    // hidden one frame after the key was taken, so that frame's hot keys still see no binding
    if (!isListening) {
        gameObject().setActive(false);
        return;
    }
    const Input& in = input();
    if (time().frameCount() == openedFrame_ || !in.anyKeyDown()) return;
    // every key held now, in key-code order: each accepted one is saved in turn, so the last wins
    for (int code = 1; code < kMaxKeyCode; ++code) {
        if (!isValidKeyCode(code) || !in.getKey(code)) continue;
        if (code == static_cast<int>(KeyCode::Escape)) {
            SndControl::PlaySnd(2, 1);
            isListening = false;
            break;
        }
        SndControl::PlaySnd(1, 1);
        if (Inputs::instance) Inputs::instance->saveKey(code);
        isListening = false;
    }
}

}  // namespace tarvex
