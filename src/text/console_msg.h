#pragma once
// The message console of a scene: queued or replacing messages, typed or shown at once, with narrators.
// Every static operation does nothing while no console is live; queries answer false.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class ConsoleMsg : public Component {
public:
    static inline ConsoleMsg* current = nullptr;

    /// Shows `txt` for `time` seconds (0: the default time) as `narrator`; `sequence` queues it,
    /// `typeMode` types it letter by letter.
    static void ShowMsg(const std::string& txt, int narrator, float time, bool sequence = false, bool typeMode = false);
    static void ShowMsgSeq(const std::string& txt, int narrator, float time) { ShowMsg(txt, narrator, time, true, false); }
    static void TypeMsgSeq(const std::string& txt, int narrator, float time) { ShowMsg(txt, narrator, time, true, true); }
    static void TypeMsg(const std::string& txt, int narrator, float time) { ShowMsg(txt, narrator, time, false, true); }
    /// Clears everything.
    static void ShowMsg();
    static void SkipAll() { ShowMsg(); }
    /// True while a message, or a run of queued ones, is showing.
    static bool isShowingMsg();
};

}  // namespace tarvex
