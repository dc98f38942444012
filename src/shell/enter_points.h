#pragma once
// A level's enter points: where the first-person player is put when the level is entered, one
// target per navigation direction plus the one chosen last. A plain record held by a level.
#include "platform/core/class_registry.h"
#include "platform/core/game_object.h"

namespace tarvex {

class PlayerFPS;

struct EnterPoints {
    bool useEnterPoint = false;    ///< the level places the player when it is entered
    Ref<PlayerFPS> thisPlayerFPS;  ///< the player to place
    bool lookAt = true;            ///< the player takes the point's facing too, not only its position
    Ref<GameObject> upEnterTarget, downEnterTarget, leftEnterTarget, rightEnterTarget;
    Ref<GameObject> topLeftEnterTarget, topRightEnterTarget, bottomLeftEnterTarget, bottomRightEnterTarget;
    Ref<GameObject> currentEnterPoint;  ///< the point chosen last

    /// Puts the player at `point` (with useEnterPoint, a point and a player; else nothing).
    void run(const GameObject* point) const;
    /// The enter target of direction 0..7 (up, down, left, right, top-left, top-right,
    /// bottom-left, bottom-right); null outside that range.
    const Ref<GameObject>* enterTarget(int direction) const;

    static void describe(StructInfo<EnterPoints>& s);
};

}  // namespace tarvex
