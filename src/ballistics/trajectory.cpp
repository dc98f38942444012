/*
 * Predicts a projectile's flight without firing it. The factory reads the template once and keeps
 * the flight model and limits; crossing then steps that model towards a plane and changes no
 * member, so one Trajectory serves many aims.
 */
#include "ballistics/trajectory.h"

#include "ballistics/bullet.h"
#include "platform/physics/scene/rigidbody.h"

namespace tarvex {

std::optional<Trajectory> Trajectory::of(const Template& projectile, Vec3 wind, float gravity, float step) {
    if (!projectile || !(step > 0)) return std::nullopt;
    std::unique_ptr<Bullet> b = projectile.read<Bullet>();
    std::unique_ptr<Rigidbody> rb = projectile.read<Rigidbody>();
    if (!b || !rb) return std::nullopt;
    const float speed = wind.length();
    b->useWind = speed > 0;
    b->windVel = speed;
    b->windDir = wind;
    Trajectory t;
    t.model_ = Bullet::flightModel(*b, *rb, Vec3{0, -gravity, 0});
    t.startVel_ = b->startVel;
    t.velSpam_ = b->velSpam;
    // A life time of zero or less is taken as 10 s, which also bounds the loop in crossing.
    t.lifeSpam_ = b->lifeSpam > 0 ? b->lifeSpam : 10;
    t.step_ = step;
    return t;
}

std::optional<Trajectory::Crossing> Trajectory::crossing(Vec3 muzzle, Vec3 direction, float range) const {
    Vec3 p = muzzle, v = direction * startVel_;
    int row = 0;
    float time = 0;
    if (p.z >= range) return Crossing{p, v, 0};
    while (time < lifeSpam_) {
        // The step changes v, so the old value is kept for the interpolation.
        const Vec3 v0 = v;
        const Vec3 next = p + model_.step(v, step_, row);
        if (next.z >= range) {
            // From z = 98 to 114 with the plane at 100, f is 2 / 16 = 0.125.
            const float f = (range - p.z) / (next.z - p.z);
            return Crossing{p + (next - p) * f, v0 + (v - v0) * f, time + f * step_};
        }
        if (next.z <= p.z || v.length() < velSpam_) return std::nullopt;
        p = next;
        time += step_;
    }
    return std::nullopt;
}

}  // namespace tarvex
