/*
 * Places the first-person player at a given point and maps a direction number to one of eight
 * stored targets. The caller chooses the point and hands it to run, which supplies only the player
 * and the facing option from this record. Neither method changes the record or reads
 * currentEnterPoint.
 */
#include "shell/enter_points.h"

#include "player/player_fps.h"

namespace tarvex {

void EnterPoints::describe(StructInfo<EnterPoints>& s) {
    s.field("useEnterPoint", &EnterPoints::useEnterPoint)
        .field("thisPlayerFPS", &EnterPoints::thisPlayerFPS)
        .field("lookAt", &EnterPoints::lookAt)
        .field("upEnterTarget", &EnterPoints::upEnterTarget)
        .field("downEnterTarget", &EnterPoints::downEnterTarget)
        .field("leftEnterTarget", &EnterPoints::leftEnterTarget)
        .field("rightEnterTarget", &EnterPoints::rightEnterTarget)
        .field("topLeftEnterTarget", &EnterPoints::topLeftEnterTarget)
        .field("topRightEnterTarget", &EnterPoints::topRightEnterTarget)
        .field("bottomLeftEnterTarget", &EnterPoints::bottomLeftEnterTarget)
        .field("bottomRightEnterTarget", &EnterPoints::bottomRightEnterTarget)
        .field("currentEnterPoint", &EnterPoints::currentEnterPoint);
}

void EnterPoints::run(const GameObject* point) const {
    // The point is dereferenced and the player called below, so a missing one of either leaves the
    // player where it is.
    if (!useEnterPoint || !point || !thisPlayerFPS) return;
    thisPlayerFPS->setPosition(*point, lookAt);
}

// Gives the address of the member itself, so a caller can tell a bad direction from an unset
// target: 5 gives the top-right slot even when that is empty, while 8 or -1 gives null. The
// pointer lasts only as long as this record.
const Ref<GameObject>* EnterPoints::enterTarget(int direction) const {
    switch (direction) {
        case 0:
            return &upEnterTarget;
        case 1:
            return &downEnterTarget;
        case 2:
            return &leftEnterTarget;
        case 3:
            return &rightEnterTarget;
        case 4:
            return &topLeftEnterTarget;
        case 5:
            return &topRightEnterTarget;
        case 6:
            return &bottomLeftEnterTarget;
        case 7:
            return &bottomRightEnterTarget;
        default:
            return nullptr;
    }
}

}  // namespace tarvex
