/*
 * Polls chosen keys and mouse buttons in update() and calls fire() once when any of them goes
 * down, however many do so together. fire() can also be called directly, and then neither isActive
 * nor the debug condition is consulted.
 */
#include "player/key_listener.h"

#include "platform/core/game_object.h"
#include "platform/core/input.h"

namespace tarvex {

TARVEX_COMPONENT(KeyListener);

void KeyListener::update() {
    if (!isActive) return;
    const Input& in = input();
    if (onlyDebugMode && !in.getKey(KeyCode::Delete)) return;
    bool go = false;
    for (int code : keyPressed) go = go || in.getKeyDown(code);
    if (anyMouseButton) go = go || in.getMouseButtonDown(0) || in.getMouseButtonDown(1) || in.getMouseButtonDown(2);
    switch (mousePressed) {
        case LeftMouse: go = go || in.getMouseButtonDown(0); break;
        case MiddleMouse: go = go || in.getMouseButtonDown(2); break;
        case RightMouse: go = go || in.getMouseButtonDown(1); break;
        default: break;
    }
    if (go) fire();
}

void KeyListener::fire() {
    GameObject* self = &gameObject();
    bool disableSelf = false;
    for (auto& r : actions.disableObjs) {
        GameObject* g = r.get();
        // The own object is only noted here and deactivated last, after the other lists and the
        // messages have been handled.
        if (g == self) disableSelf = !dontDisableThis;
        else if (g) g->setActive(false);
    }
    for (auto& r : actions.enableObjs)
        if (GameObject* g = r.get()) g->setActive(true);
    // Runs after the lists above, so another object also in disableObjs ends active, and one also
    // in enableObjs ends inactive.
    for (auto& r : actions.toggleObjs)
        if (GameObject* g = r.get()) g->setActive(!g->activeSelf());
    if (actions.sendTrigger)
        for (auto& r : actions.triggerTargets)
            if (GameObject* g = r.get()) g->sendMessage("Trigger");
    if (actions.sendMsg && !actions.stringMsg.empty())
        for (auto& r : actions.sendMsgTargets)
            if (GameObject* g = r.get()) g->sendMessage(actions.stringMsg, Value(actions.argument));
    // disableOnComplete applies even when dontDisableThis is set.
    if (disableSelf || disableOnComplete) self->setActive(false);
}

}  // namespace tarvex
