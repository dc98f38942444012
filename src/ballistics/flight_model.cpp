/*
 * Advances a projectile's velocity by one time step under either drag law and returns the
 * displacement; the caller carries velocity and row hint between steps.
 */
#include "ballistics/flight_model.h"

#include <cmath>

#include "ballistics/drag_function.h"

namespace tarvex {

Vec3 FlightModel::dragAcceleration(Vec3 v, int& row) const {
    const Vec3 rel = v - air;
    const float s = rel.length();
    // rel already holds one factor of s, so drag grows as cd times s squared and points against
    // the motion through the air.
    return gravity - rel * (dragK * dragFunction->cd(s * invSoundSpeed, row) * s);
}

Vec3 FlightModel::dragStep(Vec3& v, float dt, int& row) const {
    // midpoint steps of at most 0.02 s: second order, so the path barely depends on the step
    const int n = dt > 0.02f ? static_cast<int>(std::ceil(dt / 0.02f)) : 1;
    // A dt of 0.05 s gives n = 3 and h of about 0.0167 s.
    const float h = dt / static_cast<float>(n);
    Vec3 dx;
    for (int i = 0; i < n; ++i) {
        const Vec3 mid = v + dragAcceleration(v, row) * (h / 2);
        dx += mid * h;
        v += dragAcceleration(mid, row) * h;
    }
    return dx;
}

Vec3 FlightModel::windForce(float speed) const {
    const float q = startVel != 0 ? speed / startVel : 0;
    return windForceDir * q;
}

Vec3 FlightModel::linearStep(Vec3& v, float dt) const {
    const Vec3 a = gravity + (mass > 0 ? windForce(v.length()) / mass : Vec3{});
    v += a * dt;
    v *= std::exp(-linearDrag * dt);
    return v * dt;
}

}  // namespace tarvex
