#pragma once
// The predicted flight of a projectile template, stepped exactly as a fired one is (the same flight
// laws, the physics step, the nominal mass and muzzle speed, no random drift: casual ballistics),
// for the sight's zero and the range card. Positions are in a frame of the caller's choosing with
// gravity along -y.
#include <optional>

#include "ballistics/flight_model.h"
#include "platform/core/template.h"

namespace tarvex {

class Trajectory {
public:
    struct Crossing {
        Vec3 position;   ///< m, where the flight crosses the plane
        Vec3 velocity;   ///< m/s there
        float time = 0;  ///< s of flight
    };

    /// The flight of `projectile` (its Bullet and Rigidbody) in a wind of `wind` (m/s, the air's
    /// velocity; zero for still air) under `gravity` m/s², stepped every `step` seconds. Nothing
    /// when the template has no Bullet or no Rigidbody.
    static std::optional<Trajectory> of(const Template& projectile, Vec3 wind = {}, float gravity = 9.81f,
                                        float step = 0.02f);

    /// Flies from `muzzle` along the unit `direction` at the muzzle speed and returns where the
    /// flight crosses the plane z = `range` (between two steps the path is the straight chord the
    /// physics layer sweeps). Nothing when the projectile expires (its life time, its lowest speed)
    /// or turns back before it gets there.
    std::optional<Crossing> crossing(Vec3 muzzle, Vec3 direction, float range) const;

    float muzzleSpeed() const { return startVel_; }
    const FlightModel& model() const { return model_; }

private:
    FlightModel model_;
    float startVel_ = 0, velSpam_ = 0, lifeSpam_ = 0, step_ = 0.02f;
};

}  // namespace tarvex
