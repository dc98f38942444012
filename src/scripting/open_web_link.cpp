/*
 * Turns a pointer click, or a call of click by its registered name, into up to three independent
 * effects, run in the order message, web page, analytics.
 */
#include "scripting/open_web_link.h"

#include "platform/core/game_object.h"
#include "platform/services/web_opener.h"
#include "shell/an_control.h"

namespace tarvex {

TARVEX_COMPONENT(OpenWebLink);

bool OpenWebLink::click() {
    if (!isActive || !isActiveAndEnabled()) return false;
    // Without a button assigned this test is passed over.
    if (const Button* b = button.get(); b && !b->isInteractable()) return false;
    if (sendObjCustom)
        for (const Ref<GameObject>& r : sendMsgCustom)
            if (GameObject* g = r.get()) g->sendMessage(runObjCustom, Value(argument));
    if (openURL) services::openWebPage(URL);
    if (sendAnalytics) AnControl::Report("MoreGamesClick");
    return true;
}

void OpenWebLink::onPointerClick(const PointerEvent& e) {
    // Other pointer buttons are ignored, and the result of click is dropped.
    if (e.button == 0) click();
}

}  // namespace tarvex
