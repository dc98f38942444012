#pragma once
// The shot and score counter of a lane. Static operations act on the current counter only and do nothing without one.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class TargetCount : public Component {
public:
    /// The one current counter, or null.
    static inline TargetCount* currentTargetCount = nullptr;
    bool active = false;  ///< the drill is counting
    float points = 0;            ///< score: sum of points, or precision percentage in percentageMode
    float rawPoints = 0;         ///< sum of points
    float maxPointRef = 100;     ///< maximum attainable score of the drill
    bool percentageMode = false;      ///< the score is a precision percentage
    bool bothMode = false;            ///< with percentageMode: points sum and precision
    bool percentageShowOnly = false;  ///< with bothMode: the drill rating uses the points sum only

    /// One shot fired (the weapon calls it for every shot).
    static void AddShot();
    static void AddMiss(bool ignoreMissMsg);
    static void ResetTarget(bool autoWieldUp);
    static void Finish();
    /// Re-arms the drill; `autoWieldUp` raises a lowered weapon.
    void resetPoints(bool autoWieldUp);
    /// The reset rule applied after every completed reload.
    void resetPointsReload();
};

}  // namespace tarvex
