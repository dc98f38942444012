#include "weapons/capsule.h"

#include "platform/core/random.h"
#include "platform/core/world.h"

namespace tarvex {

TARVEX_COMPONENT(Capsule);

namespace {
constexpr Vec3 kGravity{0, -9.81f, 0};
}

void Capsule::start() {
    lifeTime = 0;
    velocity = transform().up() * (upVel * (1 + Random::range(0.0f, randomFactor)));
    Vec3 spin = transform().transformDirection(angularVel * (angVel * (1 + Random::range(0.0f, randomFactor))));
    float s = spin.length();
    angularVelocity = s > maxAngularVelocity ? spin * (maxAngularVelocity / s) : spin;
}

void Capsule::update() {
    float dt = deltaTime();
    // stand-in flight until a physics body carries the casing
    velocity += kGravity * dt;
    transform().setPosition(transform().position() + velocity * dt);
    float w = angularVelocity.length();
    if (w > 0) transform().rotate(angularVelocity * (1 / w), w * dt * kRad2Deg, Space::World);
    lifeTime += dt;
    if (lifeSpam > 0 && lifeTime >= lifeSpam) world().destroy(&gameObject());
}

}  // namespace tarvex
