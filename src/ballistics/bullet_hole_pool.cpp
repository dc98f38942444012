#include "ballistics/bullet_hole_pool.h"

namespace tarvex {

// No instance is ever live until this controller is built: every operation is silent.
void BulletHolePool::ClearPool(bool, bool) {}
void BulletHolePool::CreateHole(Vec3, Quat, Transform*, const Template&, float) {}

}  // namespace tarvex
