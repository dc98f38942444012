#pragma once
// Turns its object each frame by `angularSpeed` degrees per second (scaled by `factor`) about its
// own axes: a model on a turntable.
#include "platform/core/class_registry.h"

namespace tarvex {

class Spinning : public Component {
public:
    bool isActive = true;
    float factor = 1;
    Vec3 angularSpeed;  ///< degrees per second about the own x, y and z axes

    void update() override;

    static void describe(ClassInfo<Spinning>& c) {
        c.field("isActive", &Spinning::isActive).field("factor", &Spinning::factor)
            .field("angularSpeed", &Spinning::angularSpeed);
    }
};

}  // namespace tarvex
