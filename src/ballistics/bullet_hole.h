#pragma once
// A simple mark placer on a surface object: each strike by an object tagged hitTag leaves a mark
// created from impactHole as a child of this object (not pooled).
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class BulletHole : public Component {
public:
    bool isActive = false;                 ///< places marks
    Template impactHole;                   ///< the mark
    std::string hitTag = "WepProjectile";  ///< tag of striking objects
    float forwardGap = 0.0001f;            ///< m, back-off along the striker's forward axis

    void onCollisionEnter(const Collision& col) override;

    static void describe(ClassInfo<BulletHole>& c) {
        c.field("isActive", &BulletHole::isActive).field("impactHole", &BulletHole::impactHole)
            .field("hitTag", &BulletHole::hitTag).field("forwardGap", &BulletHole::forwardGap);
    }
};

}  // namespace tarvex
