#pragma once
// A walking capsule moved by displacement, with collision flags and ground contact.
#include <functional>

#include "platform/core/class_registry.h"

namespace tarvex {

namespace physics {
class CharacterController;
}

class Collider;

/// What a move touched.
struct ControllerColliderHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point, normal, moveDirection;
    float moveLength = 0;
};

class CharacterController : public Component {
public:
    enum Flags { None = 0, Sides = 1, Above = 2, Below = 4 };
    float height = 2;          ///< m
    float radius = 0.5f;       ///< m
    Vec3 center;               ///< capsule centre in the object's frame, m
    float stepOffset = 0.3f;   ///< m
    float slopeLimit = 45;     ///< degrees
    float skinWidth = 0.01f;   ///< m

    /// Moves by `displacement` (m, world), sliding along walls and climbing steps; the object's
    /// transform follows. Returns the touched sides (Flags).
    int move(Vec3 displacement);
    bool isGrounded() const;
    int collisionFlags() const;
    /// m/s of the last move.
    Vec3 velocity() const;
    /// Changes the capsule (crouching); the bottom stays where it was.
    void setSize(float newHeight, float newRadius);
    /// Called for every surface a move touches.
    std::function<void(const ControllerColliderHit&)> onControllerColliderHit;

    void onEnable() override;
    /// A capsule placed by code (a teleport) is put there before the physics step, so trigger
    /// volumes see it at once and not only at its next move.
    void fixedUpdate() override;
    void onDisable() override;
    void onDestroy() override;
    static void describe(ClassInfo<CharacterController>& c);

private:
    void create();
    physics::CharacterController* controller_ = nullptr;
};

}  // namespace tarvex
