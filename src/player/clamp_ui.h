#pragma once
// Keeps an interface panel inside its parent's rectangle, each frame.
#include "platform/core/class_registry.h"

namespace tarvex {

class RectLayout;

class ClampUI : public Component {
public:
    bool clampInsideParent = true;
    Ref<RectLayout> panelRT;   ///< its own layout when empty
    Ref<RectLayout> parentRT;  ///< its parent's layout when empty (the screen for a root)

    void lateUpdate() override;
    static void describe(ClassInfo<ClampUI>& c);
};

}  // namespace tarvex
