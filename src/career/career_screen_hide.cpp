/*
 * Switches off the canvas on its own object while a career screen is up and brings it back
 * afterwards. The state is polled each frame, and hidden_ remembers that the switching off was
 * done here.
 */
#include "career/career_screen_hide.h"

#include "career/game_progress.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace tarvex {

TARVEX_COMPONENT(CareerScreenHide);

bool CareerScreenHide::CareerScreenShown() {
    if (GameProgress::isVisible) return true;
    const GameProgress* career = GameProgress::current;
    const Canvas* results = career ? career->resultsCanvas.get() : nullptr;
    return results && results->enabled() && results->gameObject().activeInHierarchy();
}

void CareerScreenHide::update() {
    Canvas* canvas = getComponent<Canvas>();
    if (!canvas) return;
    const bool covered = CareerScreenShown();
    // Acts only on a change, leaving the canvas to other code in between.
    if (covered == hidden_) return;
    // only a canvas this component switched off is switched on again
    if (covered && !canvas->enabled()) return;
    canvas->setEnabled(!covered);
    hidden_ = covered;
}

void CareerScreenHide::onDisable() {
    // No update follows to restore the canvas once the component is disabled.
    if (!hidden_) return;
    if (Canvas* canvas = getComponent<Canvas>()) canvas->setEnabled(true);
    hidden_ = false;
}

}  // namespace tarvex
