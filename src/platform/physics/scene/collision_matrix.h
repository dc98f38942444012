#pragma once
// Scene data for which layers collide: every pair listed does not (e.g. the player's layer and the
// projectiles' layer, so a shot never strikes the shooter's own body).
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class CollisionMatrix : public Component {
public:
    /// Pairs of layers (0..31) that pass through each other.
    std::vector<Vec2> ignore;

    void awake() override;
    static void describe(ClassInfo<CollisionMatrix>& c) { c.field("ignore", &CollisionMatrix::ignore); }
};

}  // namespace tarvex
