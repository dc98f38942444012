#include "weapons/weapon_control.h"

namespace tarvex {

// No arsenal is live until it is built: every operation is silent.
void WeaponControl::Restart() {}
bool WeaponControl::IsEquipped() { return false; }
void WeaponControl::setData() {}
void WeaponControl::getData(WeaponFPS&) {}
void WeaponControl::setLaserPoint(bool) {}

}  // namespace tarvex
