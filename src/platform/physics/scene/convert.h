/*
 * Copies vectors and quaternions field by field between the two sets of types, with w first for
 * quaternions, and maps integer force modes.
 */
#pragma once
// Conversions between the engine's maths types and the physics layer's.
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace tarvex::physics_convert {

inline physics::Vec3 to(Vec3 v) { return {v.x, v.y, v.z}; }
inline physics::Quat to(Quat q) { return {q.w, q.x, q.y, q.z}; }
inline Vec3 from(physics::Vec3 v) { return {v.x, v.y, v.z}; }
inline Quat from(physics::Quat q) { return {q.w, q.x, q.y, q.z}; }
// Codes 1, 2 and 5 have their own modes; any other number, 0 included, means a plain force.
inline physics::ForceMode to(int mode) {
    switch (mode) {
        case 5: return physics::ForceMode::Acceleration;
        case 1: return physics::ForceMode::Impulse;
        case 2: return physics::ForceMode::VelocityChange;
        default: return physics::ForceMode::Force;
    }
}

}  // namespace tarvex::physics_convert
