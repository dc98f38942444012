#pragma once
// Rescales an object when enabled, under the same platform and shadow-level conditions as
// IfSettings (larger touch targets on phones, say).
#include "platform/core/class_registry.h"

namespace tarvex {

class IfSetScale : public Component {
public:
    bool runIfAndroid = false;
    bool runIfNotAndroid = false;
    bool runIfMoreQuality = false;  ///< the current shadow level is at most `shadowQuality`
    bool runIfLessQuality = false;  ///< the current shadow level is at least `shadowQuality`
    int shadowQuality = 0;
    Ref<Transform> targetTransform;  ///< this object's when not given
    Vec3 newScale = Vec3::one();

    bool conditionsHold() const;
    /// Sets the scale now, whatever the conditions.
    void contextRun();
    /// Sets the scale when a condition holds.
    void check();

    void onEnable() override;
    static void describe(ClassInfo<IfSetScale>& c);
};

}  // namespace tarvex
