#include "career/drill_script.h"

namespace tarvex {

// No instance is ever live until this controller is built: every operation is silent.
void DrillScript::restartDrill() {}
void DrillScript::ResetValues() {}

}  // namespace tarvex
