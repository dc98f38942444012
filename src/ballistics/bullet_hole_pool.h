#pragma once
// Impact marks: the component on every mark object, and the shared bounded queue of marks that
// projectiles and missiles place through CreateHole. The queue holds weak handles, so a mark that
// was destroyed (its life ran out, its scene was unloaded, its world closed) is simply skipped.
#include <deque>

#include "platform/core/class_registry.h"
#include "platform/core/game_object.h"

namespace tarvex {

class BulletHolePool : public Component {
public:
    Ref<GameObject> impactDust;  ///< dust effect child, re-shown when the mark is reused (none)
    float lifeSpam = -1;         ///< s; 0 or more: the mark destroys itself that long after being enabled

    /// More marks than this in the queue and the oldest live one is reused (200).
    static inline int poolSize = 200;
    /// The marks, oldest first.
    static inline std::deque<Ref<BulletHolePool>> holesPool;

    /// Removes every mark; `showMsg` shows the cleared message (string 55), `resetTargetCount`
    /// re-arms the current lane counter. Marks are destroyed at the end of the frame.
    static void ClearPool(bool showMsg, bool resetTargetCount);
    /// Places a mark made from `prefabHole` at `posHole`, its forward axis turned by `rotHole`, with
    /// a random whole-degree roll, local scale `scale`, as a child of `parentHole` (null: top level).
    /// Reuses the oldest live mark while the queue holds more than `poolSize`. Nothing without a
    /// live world, or when a new mark is needed and `prefabHole` is empty.
    static void CreateHole(Vec3 posHole, Quat rotHole, Transform* parentHole, const Template& prefabHole, float scale);
    /// Live marks in the queue.
    static int LiveCount();

    /// Hides this mark; it stays in the queue and shows again when reused ("disableHitHole").
    void disableHitHole();
    /// Destroys this mark (scheduled by `lifeSpam`).
    void destroyMe();

    void onEnable() override;
    void onDestroy() override;

    static void describe(ClassInfo<BulletHolePool>& c) {
        c.field("impactDust", &BulletHolePool::impactDust).field("lifeSpam", &BulletHolePool::lifeSpam)
            .method("disableHitHole", &BulletHolePool::disableHitHole).method("destroyMe", &BulletHolePool::destroyMe);
    }

private:
    static void place(Transform& t, Vec3 pos, Quat rot, Transform* parent, float scale);
};

}  // namespace tarvex
