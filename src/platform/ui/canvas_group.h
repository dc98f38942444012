#pragma once
// Fades and gates a whole subtree of widgets: alpha multiplies the drawing, `blocksRaycasts`
// off lets the pointer pass through, `interactable` off disables the buttons, toggles, sliders
// below. Groups multiply down the hierarchy unless one ignores its parents.
#include "platform/core/class_registry.h"

namespace tarvex {

class CanvasGroup : public Component {
public:
    float alpha = 1;              ///< 0..1, multiplies the alpha of every widget below
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The combined effect of the enabled groups at and above an object.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect effectOn(const GameObject& g);

    static void describe(ClassInfo<CanvasGroup>& c) {
        c.field("alpha", &CanvasGroup::alpha).field("interactable", &CanvasGroup::interactable)
            .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
};

}  // namespace tarvex
