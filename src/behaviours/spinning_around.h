#pragma once
// Turns its object about a fixed world point, each frame, around the axis `angularSpeed` at its
// length in degrees per second (scaled by `factor`): an aircraft circling a lane.
#include "platform/core/class_registry.h"

namespace tarvex {

class SpinningAround : public Component {
public:
    bool isActive = true;
    float factor = 1;
    Vec3 angularSpeed;  ///< axis, and by its length the speed in degrees per second
    Vec3 worldPos;      ///< pivot, world position

    void update() override;

    static void describe(ClassInfo<SpinningAround>& c) {
        c.field("isActive", &SpinningAround::isActive).field("factor", &SpinningAround::factor)
         .field("angularSpeed", &SpinningAround::angularSpeed).field("worldPos", &SpinningAround::worldPos);
    }
};

}  // namespace tarvex
