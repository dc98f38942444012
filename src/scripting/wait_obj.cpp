/*
 * Polls another trigger-action's isRunning flag once a frame, first until it rises and then until
 * it falls, and only then ends its own run.
 */
#include "scripting/wait_obj.h"

namespace tarvex {

TARVEX_COMPONENT(WaitObj);

void WaitObj::describe(ClassInfo<WaitObj>& c) {
    c.base<GameModeHoldAction>()
     .field("waitStart", &WaitObj::waitStart)
     .field("waitScript", &WaitObj::waitScript)
     .field("waitGameMode", &WaitObj::waitGameMode);
}

Routine WaitObj::runCoroutine() {
    if (waitTime > 0) co_await wait(waitTime);
    co_await nextFrame();
    if (waitScript) {
        if (waitGameMode) {
            holdGameMode();
            co_await nextFrame();
            co_await nextFrame();
        }
        // a destroyed script can neither start nor finish: stop waiting for it
        if (waitStart)
            while (waitScript && !waitScript->isRunning) co_await nextFrame();
        while (waitScript && waitScript->isRunning) co_await nextFrame();
        if (waitGameMode && recoverGameMode) {
            co_await waitWhilePaused();
            recoverToPlay();
        }
    }
    // Reached with no waitScript too, so the after-list and the other end-of-run steps still
    // happen.
    co_await nextFrame();
    endRun();
}

}  // namespace tarvex
