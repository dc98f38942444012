#pragma once
// The laws a projectile flies by, shared by the flying Bullet and by everything that predicts its
// flight (the sight's zero, the range card): on a standard drag function, the retardation of the
// reference projectile at the Mach number of the speed through the air, scaled by the ballistic
// coefficient, integrated with midpoint steps; on the body's linear drag, the physics layer's own
// step (v += a·dt, then v *= exp(-drag·dt), then x += v·dt), with the wind as a force.
#include "platform/math/math.h"

namespace tarvex {

class DragFunction;

class FlightModel {
public:
    const DragFunction* dragFunction = nullptr;  ///< null: the body's linear drag
    float dragK = 0;           ///< m⁻¹, retardation factor on a drag function (Bullet::dragFactor)
    float invSoundSpeed = 0;   ///< s/m
    Vec3 air;                  ///< m/s, the wind the projectile flies through (drag function)
    Vec3 gravity;              ///< m/s²
    // linear drag
    float linearDrag = 0;      ///< 1/s, the body's drag
    float mass = 1;            ///< kg
    Vec3 windForceDir;         ///< the wind force at the muzzle speed, N (linear drag only)
    float startVel = 1;        ///< m/s, the speed the wind force is scaled against

    bool onDragFunction() const { return dragFunction != nullptr; }
    /// The acceleration at velocity `v` on the drag function (gravity included); `row` is the
    /// drag table's row hint (start at 0).
    Vec3 dragAcceleration(Vec3 v, int& row) const;
    /// One step of `dt` on the drag function: `v` becomes the velocity at its end; the
    /// displacement is returned. Steps longer than 0.02 s are split.
    Vec3 dragStep(Vec3& v, float dt, int& row) const;
    /// The wind force of the linear-drag flight at `speed` (it falls with the speed, as the
    /// projectile's own time in the wind grows shorter).
    Vec3 windForce(float speed) const;
    /// One physics step of the linear-drag flight with the wind force: `v` becomes the velocity at
    /// its end, the displacement is returned.
    Vec3 linearStep(Vec3& v, float dt) const;
    /// One step of whichever law the projectile flies by.
    Vec3 step(Vec3& v, float dt, int& row) const { return dragFunction ? dragStep(v, dt, row) : linearStep(v, dt); }
};

}  // namespace tarvex
