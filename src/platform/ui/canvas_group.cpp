/*
 * Folds the groups from an object up to its root into one effect: alphas multiply, so 0.5 below
 * 0.5 gives 0.25, and one flag off switches the result off.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"

namespace tarvex {

CanvasGroup::Effect CanvasGroup::effectOn(const GameObject& g) {
    Effect e;
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        const CanvasGroup* cg = t->gameObject().getComponent<CanvasGroup>();
        if (!cg || !cg->enabled()) continue;
        e.alpha *= clamp01(cg->alpha);
        e.interactable = e.interactable && cg->interactable;
        e.blocksRaycasts = e.blocksRaycasts && cg->blocksRaycasts;
        // Tested last, so this group's own values still count.
        if (cg->ignoreParentGroups) break;
    }
    return e;
}

TARVEX_COMPONENT(CanvasGroup);

}  // namespace tarvex
