/*
 * Leaves a mark on this object for each accepted strike while placing is switched on, and logs the
 * strike even when no mark can be made.
 */
#include "ballistics/bullet_hole.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

namespace tarvex {

TARVEX_COMPONENT(BulletHole);

void BulletHole::onCollisionEnter(const Collision& col) {
    GameObject* other = col.gameObject.get();
    if (!isActive || !other || other->tag != hitTag) return;
    Log::info(gameObject().name + " - Hit!");
    if (!impactHole || col.contactCount < 1) return;
    const ContactPoint& cp = col.contacts[0];
    // Backs off along the striker's heading, not the normal, so the mark does not lie exactly in
    // the surface.
    const Vec3 pos = cp.point - other->transform().forward() * forwardGap;
    // the mark faces along the contact normal as this object hears it
    GameObject* mark = world().instantiate(impactHole, pos, Quat::fromToRotation(Vec3::forward(), cp.normal), &transform());
    if (!mark) return;
    Transform& t = mark->transform();
    Vec3 e = t.localEulerAngles();
    // A random roll makes repeated marks differ.
    e.z = static_cast<float>(Random::range(-180, 180));
    t.setLocalEulerAngles(e);
}

}  // namespace tarvex
