/*
 * Carries an object to and fro between two transforms on the physics step, with separate clocks
 * for position and rotation. Each step places the object by the present blend, then advances the
 * clock and folds it through pingPong into the next blend. The ends are read anew every step, so
 * they may move themselves.
 */
#include "behaviours/move_ping_pong.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace tarvex {

TARVEX_COMPONENT(MovePingPong);

void MovePingPong::describe(ClassInfo<MovePingPong>& c) {
    c.field("moveObj", &MovePingPong::moveObj).field("fromObj", &MovePingPong::fromObj)
     .field("toObj", &MovePingPong::toObj).field("translate", &MovePingPong::translate)
     .field("t1", &MovePingPong::t1).field("translateFactor", &MovePingPong::translateFactor)
     .field("positionOffSet", &MovePingPong::positionOffSet).field("rotate", &MovePingPong::rotate)
     .field("t2", &MovePingPong::t2).field("rotateFactor", &MovePingPong::rotateFactor)
     .field("rotateOffSet", &MovePingPong::rotateOffSet).field("time1", &MovePingPong::time1)
     .field("time2", &MovePingPong::time2);
}

float MovePingPong::pingPong(float x) {
    // Flooring keeps r within 0 to 2 for negative x as well: -0.5 gives r = 1.5 and a result of
    // 0.5.
    const float r = x - 2 * std::floor(x / 2);
    return 1 - std::abs(r - 1);
}

Vec3 MovePingPong::slerpVectors(Vec3 a, Vec3 b, float t) {
    const float la = a.length(), lb = b.length();
    // A vector of almost no length has no direction to turn.
    if (la < 1e-6f || lb < 1e-6f) return lerp(a, b, t);
    const Vec3 ua = a / la, ub = b / lb;
    // Rounding can carry the dot product just past 1, where acos returns NaN.
    const float c = std::clamp(dot(ua, ub), -1.0f, 1.0f);
    const float theta = std::acos(c);
    if (theta < 1e-5f) return lerp(a, b, t);
    Vec3 side = ub - ua * c;  // the part of b's direction across a's
    // The reference axis changes when a points nearly up or down, because a cross product with an
    // almost parallel vector would vanish again.
    if (side.length() < 1e-6f) {
        // opposite directions: turn about any axis across a
        side = cross(ua, std::abs(ua.y) < 0.9f ? Vec3::up() : Vec3::right());
    }
    side = side.normalized();
    const float turned = theta * t;
    // Halfway from (2, 0, 0) to (0, 4, 0) the direction has turned 45° and the length is 3, giving
    // about (2.12, 2.12, 0).
    return (ua * std::cos(turned) + side * std::sin(turned)) * (la + (lb - la) * t);
}

void MovePingPong::fixedUpdate() {
    Transform* move = moveObj.get();
    Transform* from = fromObj.get();
    Transform* to = toObj.get();
    if (!move || !from || !to) return;
    const float dt = deltaTime();
    if (translate) {
        const Transform& self = transform();
        const Vec3 offset = self.right() * positionOffSet.x + self.up() * positionOffSet.y +
                            self.forward() * positionOffSet.z;
        // Placing comes before the clock moves on, so the first step after enabling uses t1 as it
        // was set.
        move->setPosition(slerpVectors(from->position() + offset, to->position() + offset, t1));
        time1 += translateFactor * dt;
        t1 = pingPong(time1);
    }
    if (rotate) {
        const Quat r = Quat::euler(rotateOffSet);
        move->setRotation(Quat::slerp(from->rotation() * r, to->rotation() * r, t2));
        time2 += rotateFactor * dt;
        t2 = pingPong(time2);
    }
}

}  // namespace tarvex
