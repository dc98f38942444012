#pragma once
// Helpers for the impact-reaction tests: tones of known length, strikes made by hand (so a test
// chooses the striker, point, normal and speed exactly) and a hit zone that records its calls.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/world.h"
#include "platform/physics/scene/rigidbody.h"

namespace tarvex::test {

/// `seconds` of a 440 Hz sine at 8 kHz.
inline std::shared_ptr<AudioClip> tone(const std::string& name, float seconds = 0.3f) {
    std::vector<float> s(static_cast<size_t>(seconds * 8000));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(6.2831853f * 440 * float(i) / 8000.0f);
    return AudioClip::fromSamples(name, s, 1, 8000);
}

/// A contact as the struck object hears it: `striker` arrives with `strikerVel` (the struck body
/// at rest) at `point`; the normal points from the striker into the struck object.
inline Collision strike(GameObject* striker, Vec3 point, Vec3 normal, Vec3 strikerVel) {
    Collision c;
    c.gameObject = striker;
    if (striker) c.rigidbody = striker->getComponent<Rigidbody>();
    c.relativeVelocity = -strikerVel;
    c.contacts[0] = {point, normal, 0};
    c.contactCount = 1;
    return c;
}

/// A projectile stand-in: a body of `mass` kg tagged "WepProjectile".
inline GameObject* striker(World& w, float mass = 0.004f, const std::string& tag = "WepProjectile") {
    GameObject* g = w.createObject("Striker");
    g->tag = tag;
    auto* rb = g->addComponent<Rigidbody>();
    rb->mass = mass;
    rb->useGravity = false;
    return g;
}

}  // namespace tarvex::test
