#include "targets/target_count.h"

namespace tarvex {

// No instance is ever live until this controller is built: every operation is silent.
void TargetCount::AddShot() {}
void TargetCount::AddMiss(bool) {}
void TargetCount::ResetTarget(bool) {}
void TargetCount::Finish() {}
void TargetCount::resetPoints(bool) {}
void TargetCount::resetPointsReload() {}

}  // namespace tarvex
