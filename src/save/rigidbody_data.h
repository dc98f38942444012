/*
 * Holds the physical properties, motion and pose of one body as plain values, which describe lists
 * by name for a visitor.
 */
#pragma once
// Saved state of a physics body (kg, m/s, rad/s, metres; rotation as a quaternion x, y, z, w).
#include <array>
#include <string_view>

namespace tarvex {

struct RigidbodyData {
    static constexpr std::string_view kClassName = "Tarvex.RigidbodyData";

    bool isActive = true;
    // Mass starts at 0, as do drag and the vectors: the defaults are blanks to be filled from a
    // body, not a usable body.
    float mass = 0;
    float drag = 0;
    float angularDrag = 0;
    bool useGravity = false;
    bool isKinematic = false;
    std::array<float, 3> velocity{};
    std::array<float, 3> angularVelocity{};
    std::array<float, 3> position{};
    // Four zeros are not a rotation; the identity would be 0, 0, 0, 1.
    std::array<float, 4> rotation{};
    // Starts at 0 on each axis, not at the neutral scale of 1.
    std::array<float, 3> scale{};

    template <class V>
    static void describe(V& v) {
        v.field("isActive", &RigidbodyData::isActive);
        v.field("mass", &RigidbodyData::mass);
        v.field("drag", &RigidbodyData::drag);
        v.field("angularDrag", &RigidbodyData::angularDrag);
        v.field("useGravity", &RigidbodyData::useGravity);
        v.field("isKinematic", &RigidbodyData::isKinematic);
        v.field("velocity", &RigidbodyData::velocity);
        v.field("angularVelocity", &RigidbodyData::angularVelocity);
        v.field("position", &RigidbodyData::position);
        v.field("rotation", &RigidbodyData::rotation);
        v.field("scale", &RigidbodyData::scale);
    }
    bool operator==(const RigidbodyData&) const = default;
};

}  // namespace tarvex
