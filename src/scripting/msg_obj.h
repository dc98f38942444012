#pragma once
// Shows a list of messages on the console, optionally holding game mode 2 until they have gone.
#include <string>
#include <vector>

#include "scripting/game_mode_hold_action.h"

namespace tarvex {

class MsgObj : public GameModeHoldAction {
public:
    bool showMsg = true;
    /// < 0 texts as written; > 0 a text that is a string id is replaced by its string; 0 texts hold
    /// "/"-separated language variants.
    int byStringDataBase = -1;
    bool typeMode = false;       ///< type the texts letter by letter
    int narrator = 0;
    bool multiNarrator = false;  ///< every text begins with its three-digit narrator
    std::vector<std::string> msgs;
    bool waitMsg = false;        ///< hold mode 2 until the console shows no message
    bool waitBefore = false;     ///< hold mode 2 already during waitTime

    Routine runCoroutine() override;

    static void describe(ClassInfo<MsgObj>& c);
};

}  // namespace tarvex
