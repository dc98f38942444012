#include "ballistics/hit_particles.h"

#include "platform/core/world.h"

namespace tarvex {

TARVEX_COMPONENT(HitParticles);

void HitParticles::onCollisionEnter(const Collision& col) {
    GameObject* other = col.gameObject.get();
    if (!particlePreFab || !other || other->tag != tagString || col.contactCount < 1) return;
    const ContactPoint& cp = col.contacts[0];
    // the normal points from the striker into this object: the effect faces back out of the surface
    const Quat rot = Quat::fromToRotation(Vec3::forward(), -cp.normal);
    Transform* parent = parentToHit ? &other->transform() : parentTo.get();
    world().instantiate(particlePreFab, cp.point, rot, parent);
}

}  // namespace tarvex
