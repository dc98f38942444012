#include "weapons/capsule.h"

#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/scene/collider.h"

namespace tarvex {

TARVEX_COMPONENT(Capsule);

namespace {
constexpr float kStillSpeed = 0.1f;  // m/s; slower, it only creeps
constexpr float kStillTime = 0.5f;   // s of lying still before the body is held

/// True when the object or one below it has a solid collider.
bool hasCollider(const GameObject& g) {
    for (const Collider* c : g.getComponentsInChildren<Collider>())
        if (!c->isTrigger) return true;
    return false;
}
}  // namespace

void Capsule::awake() {
    if (!bulletRB) bulletRB = getComponent<Rigidbody>();
    if (bulletRB) return;
    // a casing without a body of its own would fall through the world: give it a small one
    Rigidbody* rb = gameObject().addComponent<Rigidbody>();
    rb->mass = 0.01f;
    rb->applySettings();
    if (!hasCollider(gameObject())) gameObject().addComponent<SphereCollider>()->radius = 0.005f;
    bulletRB = rb;
}

void Capsule::start() {
    lifeTime = 0;
    // the oldest casing about makes room for this one
    Ref<Capsule>& slot = live_[static_cast<size_t>(nextLive_)];
    if (Capsule* old = slot.get(); old && old != this) world().destroy(&old->gameObject());
    slot = this;
    nextLive_ = (nextLive_ + 1) % kMaxLive;

    const Vec3 velocity = transform().up() * (upVel * (1 + Random::range(0.0f, randomFactor)));
    const Vec3 spin = transform().transformDirection(angularVel * (angVel * (1 + Random::range(0.0f, randomFactor))));
    if (Rigidbody* rb = bulletRB.get()) {
        rb->maxAngularVelocity = maxAngularVelocity;
        rb->applySettings();
        rb->setVelocity(velocity);
        rb->setAngularVelocity(spin);
    }
}

void Capsule::update() {
    const float dt = deltaTime();
    lifeTime += dt;
    if (Rigidbody* rb = bulletRB.get(); rb && !rb->isKinematic) {
        const bool still = rb->velocity().length() < kStillSpeed;
        stillFor_ = still ? stillFor_ + dt : 0;
        if (stillFor_ >= kStillTime) rb->setKinematic(true);
    }
    if (lifeSpam > 0 && lifeTime >= lifeSpam) world().destroy(&gameObject());
}

}  // namespace tarvex
