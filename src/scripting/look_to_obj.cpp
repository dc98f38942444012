/*
 * Replaces the base routine with one that starts a steered look through PlayerCalls and may hold
 * the game mode around it. The hold starts before or after waitTime, and the routine ends in
 * endRun like the base one.
 */
#include "scripting/look_to_obj.h"

#include "scripting/pending_calls.h"

namespace tarvex {

TARVEX_COMPONENT(LookToObj);

void LookToObj::describe(ClassInfo<LookToObj>& c) {
    c.base<GameModeHoldAction>()
     .field("lookTo", &LookToObj::lookTo)
     .field("lookToTarget", &LookToObj::lookToTarget)
     .field("lookVelocity", &LookToObj::lookVelocity)
     .field("waitLook", &LookToObj::waitLook)
     .field("waitBefore", &LookToObj::waitBefore);
}

Routine LookToObj::runCoroutine() {
    if (waitBefore) holdGameMode();
    if (waitTime > 0) co_await wait(waitTime);
    // holding twice would remember mode 2 and never give play back
    if (waitLook && !waitBefore) holdGameMode();
    if (lookTo && lookToTarget) PlayerCalls::LookTo(lookToTarget.get(), lookVelocity);
    // IsLooking answers false without a live player, so this loop ends instead of waiting forever.
    if (waitLook)
        while (PlayerCalls::IsLooking()) co_await nextFrame();
    // With waitBefore alone the mode comes back without waiting for the turn to finish.
    if ((waitLook || waitBefore) && recoverGameMode) {
        co_await waitWhilePaused();
        recoverToPrevious();
    }
    co_await nextFrame();
    endRun();
}

}  // namespace tarvex
