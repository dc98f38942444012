#pragma once
// The key prompt of the controls page: takes the next key or mouse button pressed and binds it to
// the current binding button; Escape closes it without rebinding. While it is shown the bindings
// are held (read as no key) so the key being bound does not also fire its hot key.
#include "platform/core/class_registry.h"

namespace tarvex {

class PressInputKey : public Component {
public:
    bool isListening = false;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    static void describe(ClassInfo<PressInputKey>& c) { c.field("isListening", &PressInputKey::isListening); }

private:
    long long openedFrame_ = -1;  ///< the frame it opened in: the click that opened it is not a key
};

}  // namespace tarvex
