#pragma once
// The shared pool of impact marks. Every static operation does nothing without a live pool.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class BulletHolePool : public Component {
public:
    static inline BulletHolePool* current = nullptr;
    /// Removes every mark; `showMsg` shows the cleared message, `resetTargetCount` re-arms the lane counter.
    static void ClearPool(bool showMsg, bool resetTargetCount);
    /// Places a mark made from `prefabHole` at `posHole`, facing `rotHole`, scaled by `scale`, as a
    /// child of `parentHole` (null: top level).
    static void CreateHole(Vec3 posHole, Quat rotHole, Transform* parentHole, const Template& prefabHole, float scale);
};

}  // namespace tarvex
