/*
 * Runs a message list as a coroutine: optional hold of the game mode, the wait, the messages, then
 * the return to play. It polls the console for the end of the messages, and endRun closes the run
 * so that the after-list fires.
 */
#include "scripting/msg_obj.h"

#include "text/console_msg.h"

namespace tarvex {

TARVEX_COMPONENT(MsgObj);

void MsgObj::describe(ClassInfo<MsgObj>& c) {
    c.base<GameModeHoldAction>()
     .field("showMsg", &MsgObj::showMsg)
     .field("byStringDataBase", &MsgObj::byStringDataBase)
     .field("typeMode", &MsgObj::typeMode)
     .field("narrator", &MsgObj::narrator)
     .field("multiNarrator", &MsgObj::multiNarrator)
     .field("msgs", &MsgObj::msgs)
     .field("waitMsg", &MsgObj::waitMsg)
     .field("waitBefore", &MsgObj::waitBefore);
}

Routine MsgObj::runCoroutine() {
    co_await nextFrame();
    co_await nextFrame();
    if (waitBefore) holdGameMode();
    if (waitTime > 0) co_await wait(waitTime);
    // waitBefore already holds the mode, so a second hold is skipped. With waitMsg alone, play
    // goes on during waitTime and is held just before the messages.
    if (waitMsg && !waitBefore) {
        holdGameMode();
        co_await nextFrame();
        co_await nextFrame();
    }
    MessageOptions options;
    options.byStringDataBase = byStringDataBase;
    options.multiNarrator = multiNarrator;
    options.narrator = narrator;
    ConsoleMsg::ShowMsgList(msgs, showMsg, typeMode, options);
    // Tested before the first wait, so if nothing is showing the routine goes straight on to the
    // recovery.
    if (waitMsg)
        while (ConsoleMsg::isShowingMsg()) co_await nextFrame();
    if ((waitMsg || waitBefore) && recoverGameMode) {
        co_await waitWhilePaused();
        recoverToPlay();
    }
    co_await nextFrame();
    endRun();
}

}  // namespace tarvex
