#include "text/console_msg.h"

namespace tarvex {

// Until the console itself is built, no instance is ever live: every operation is silent.
void ConsoleMsg::ShowMsg(const std::string&, int, float, bool, bool) {}
void ConsoleMsg::ShowMsg() {}
bool ConsoleMsg::isShowingMsg() { return false; }

}  // namespace tarvex
