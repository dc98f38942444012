#pragma once
// A lamp: a point light, or a spot light along the object's forward axis. No shadows; the renderer
// lights the most important ones per pixel and a few more per vertex, as the quality level allows.
#include "platform/core/class_registry.h"

namespace tarvex {

class PointLight : public Component {
public:
    Color color{1, 0.95f, 0.85f, 1};
    float intensity = 1;
    float range = 10;      ///< metres; nothing is lit beyond
    float spotAngle = 0;   ///< full cone angle, degrees; 0 is a point light

    void onEnable() override;
    void onDestroy() override;
    static void describe(ClassInfo<PointLight>& c);
};

}  // namespace tarvex
