#pragma once
// A flag on a pole that shows the lane's wind: a cloth of jointed strips, hung from this object (the
// top of the hoist), turned each frame to stream downwind and waved along its length. Calm, the
// cloth hangs down the pole; the stronger the wind, the straighter it streams and the faster and
// wider it waves, until `fullWind`. The wind is the drill's when `drill` is set (its `useWind`,
// `windVel`, `windDir`), otherwise this component's own.
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class DrillScript;

class WindFlag : public Component {
public:
    Ref<DrillScript> drill;     ///< the lane's drill, whose wind the flag shows
    bool useWind = false;       ///< without a drill: the wind blows
    float windVel = 0;          ///< without a drill: m/s
    Vec3 windDir;               ///< without a drill: world direction the wind blows to, any length
    int segments = 8;           ///< strips of the cloth, hoist to fly
    Vec2 clothSize{1.0f, 0.6f}; ///< m: length (hoist to fly) and height
    Color color{0.95f, 0.45f, 0.1f, 1};
    float fullWind = 8;         ///< m/s at which the cloth streams straight out

    /// The wind shown now: speed in m/s (0 when calm) and the horizontal unit direction it blows to.
    float shownWind(Vec3& direction) const;

    void awake() override;
    void update() override;
    static void describe(ClassInfo<WindFlag>& c);

private:
    Ref<Transform> cloth_;                ///< the hoist joint, turned downwind
    std::vector<Ref<Transform>> joints_;  ///< one joint per strip, each the child of the one before
    float phase_ = 0;                     ///< radians of the wave at the hoist
};

}  // namespace tarvex
