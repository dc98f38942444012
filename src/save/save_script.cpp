/*
 * Registers the component without describing fields; SaveObj carries its record.
 */
#include "save/save_script.h"

namespace tarvex {

TARVEX_COMPONENT(SaveScript);

void SaveScript::describe(ClassInfo<SaveScript>&) {}

}  // namespace tarvex
