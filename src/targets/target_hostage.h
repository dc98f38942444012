#pragma once
// A target that holds a bad-guy zone and a hostage zone in one physics body: it hears the body's
// contacts and forwards each strike to the zone whose collider (told apart by tag) was struck.
// Sits on the body's object; the zones' own components leave their strikes to it.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class TargetHit;

class TargetHostage : public Component {
public:
    bool isActive = true;              ///< forwards strikes
    Ref<TargetHit> targetHit;          ///< the bad-guy zone
    Ref<TargetHit> hostageTargetHit;   ///< the hostage zone
    std::string targetTag = "Target";  ///< tag of the bad-guy collider
    std::string hostageTag = "Hostage";  ///< tag of the hostage collider
    std::string tagString = "WepProjectile";  ///< tag of the objects that count as hits

    /// The tag of this body's collider nearest to `point` (world), among those tagged targetTag or
    /// hostageTag; empty when it has none.
    std::string struckTag(Vec3 point) const;

    void onCollisionEnter(const Collision& col) override;
    static void describe(ClassInfo<TargetHostage>& c);
};

}  // namespace tarvex
