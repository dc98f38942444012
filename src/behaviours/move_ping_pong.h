#pragma once
// Moves an object to and fro between two others, each physics step: a target running across its
// lane. The position is the spherical blend, by `t1`, of the two end positions taken as vectors
// from the world origin (directions and lengths blended), so the origin must stay off the line
// between the ends; the blend factor runs 0 → 1 → 0 every 2 / `translateFactor` seconds. The
// rotation blends the two ends' rotations (times `rotateOffSet`) the same way by `t2`.
#include "platform/core/class_registry.h"

namespace tarvex {

class MovePingPong : public Component {
public:
    Ref<Transform> moveObj, fromObj, toObj;
    bool translate = true;
    float t1 = 0;               ///< present blend of the positions; also the phase taken when enabled
    float translateFactor = 1;  ///< blend units per second (a full to-and-fro is 2 units)
    Vec3 positionOffSet;        ///< added to both ends, in this object's own axes
    bool rotate = false;
    float t2 = 0;
    float rotateFactor = 1;
    Vec3 rotateOffSet;          ///< Euler degrees applied after each end's rotation
    float time1 = 0, time2 = 0; ///< running blend clocks

    /// 1 − |r − 1| with r = x mod 2 (floored): 0 → 1 → 0 over every 2 units of x.
    static float pingPong(float x);
    /// Spherical blend of two vectors from the origin: the direction turns by t of the angle
    /// between them and the length goes linearly; parallel vectors blend linearly.
    static Vec3 slerpVectors(Vec3 a, Vec3 b, float t);

    void fixedUpdate() override;
    void onEnable() override {
        time1 = t1;
        time2 = t2;
    }

    static void describe(ClassInfo<MovePingPong>& c);
};

}  // namespace tarvex
