/*
 * Hands each listed layer pair to the physics system on awake, turning off collisions between the
 * two layers.
 */
#include "platform/physics/scene/collision_matrix.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/scene/physics_system.h"

namespace tarvex {

TARVEX_COMPONENT(CollisionMatrix);

void CollisionMatrix::awake() {
    auto& physics = world().system<PhysicsSystem>();
    for (Vec2 pair : ignore) {
        int a = static_cast<int>(pair.x), b = static_cast<int>(pair.y);
        // Layers come as floats, so a fraction is caught by comparing back: 2.5 becomes 2, which
        // differs. A bad pair is skipped and the rest still apply.
        if (a < 0 || a > 31 || b < 0 || b > 31 || a != pair.x || b != pair.y) {
            Log::warn("collision matrix on '" + gameObject().name + "': layers must be whole numbers 0..31");
            continue;
        }
        physics.setLayerCollision(a, b, false);
    }
}

}  // namespace tarvex
