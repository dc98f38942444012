/*
 * Applies one trigger's effects to lists of game objects in a fixed order: disable, enable,
 * toggle, destroy, then the messages. When the disable or destroy list names the component's own
 * object, action() only sets a flag, because runCoroutine() still has to get through the next
 * frame and endRun().
 */
#include "scripting/action_obj.h"

#include "platform/core/world.h"

namespace tarvex {

TARVEX_COMPONENT(ActionObj);

void ActionObj::describe(ClassInfo<ActionObj>& c) {
    c.base<TriggerActionBase>()
     .field("disableObjs", &ActionObj::disableObjs)
     .field("enableObjs", &ActionObj::enableObjs)
     .field("toggleObjs", &ActionObj::toggleObjs)
     .field("destroyObjs", &ActionObj::destroyObjs)
     .field("dontDisableThis", &ActionObj::dontDisableThis)
     .field("dontDestroyThis", &ActionObj::dontDestroyThis)
     .field("sendTrigger", &ActionObj::sendTrigger)
     .field("triggerTargets", &ActionObj::triggerTargets)
     .field("sendMsg", &ActionObj::sendMsg)
     .field("stringMsg", &ActionObj::stringMsg)
     .field("argument", &ActionObj::argument)
     .field("sendMsgTargets", &ActionObj::sendMsgTargets);
}

void ActionObj::action() {
    GameObject* self = &gameObject();
    for (const auto& r : disableObjs) {
        GameObject* g = r.get();
        if (!g) continue;
        if (g == self)
            disableOnComplete = !dontDisableThis;
        else
            g->setActive(false);
    }
    // Another object that is in both disableObjs and enableObjs ends up active; if toggleObjs
    // names it as well, it is flipped back to inactive.
    for (const auto& r : enableObjs)
        if (GameObject* g = r.get()) g->setActive(true);
    for (const auto& r : toggleObjs)
        if (GameObject* g = r.get()) g->setActive(!g->activeSelf());
    for (const auto& r : destroyObjs) {
        GameObject* g = r.get();
        if (!g) continue;
        if (g == self)
            destroyThis_ = !dontDestroyThis;
        else
            world().destroy(g);
    }
    if (sendTrigger)
        for (const auto& r : triggerTargets)
            if (GameObject* g = r.get()) g->sendMessage("Trigger");
    // An empty stringMsg sends nothing even with sendMsg set, while an empty argument is still
    // passed along.
    if (sendMsg && !stringMsg.empty())
        for (const auto& r : sendMsgTargets)
            if (GameObject* g = r.get()) g->sendMessage(stringMsg, Value(argument));
}

Routine ActionObj::runCoroutine() {
    if (waitTime > 0) co_await wait(waitTime);
    action();
    co_await nextFrame();
    endRun();
    // its own object goes only after the after-list has fired
    if (destroyThis_) world().destroy(&gameObject());
}

}  // namespace tarvex
