/*
 * Holds the pose, the switches and the look settings of a first-person player as plain values. The
 * defaults give an enabled, active player who is not selected and stands at the origin. A visitor
 * passed to describe receives each value by name, and comparison covers the same members.
 */
#pragma once
// Saved state of a first-person player (angles in degrees).
#include <array>
#include <string_view>

namespace tarvex {

struct PlayerFPSData {
    static constexpr std::string_view kClassName = "Tarvex.PlayerFPSData";

    bool isEnabled = true;
    std::array<float, 3> position{};
    // Body and camera angles are single numbers kept apart, so no quaternion is stored for this
    // player.
    float playerAngle = 0;
    float cameraAngle = 0;
    bool isSelected = false;
    bool isActive = true;
    bool lockPlayer = false;
    bool allowJump = true;
    bool smoothLook = true;
    float smoothFactor = 1;
    float angleLimit = 5;
    bool isMoving = false;
    bool isCrouching = false;
    bool isAiming = false;
    bool useAnimation = false;
    float factorX = 1;
    float factorY = 1;

    template <class V>
    static void describe(V& v) {
        // Names are given as text, so a renamed member keeps its saved name until the string is
        // changed as well.
        v.field("isEnabled", &PlayerFPSData::isEnabled);
        v.field("position", &PlayerFPSData::position);
        v.field("playerAngle", &PlayerFPSData::playerAngle);
        v.field("cameraAngle", &PlayerFPSData::cameraAngle);
        v.field("isSelected", &PlayerFPSData::isSelected);
        v.field("isActive", &PlayerFPSData::isActive);
        v.field("lockPlayer", &PlayerFPSData::lockPlayer);
        v.field("allowJump", &PlayerFPSData::allowJump);
        v.field("smoothLook", &PlayerFPSData::smoothLook);
        v.field("smoothFactor", &PlayerFPSData::smoothFactor);
        v.field("angleLimit", &PlayerFPSData::angleLimit);
        v.field("isMoving", &PlayerFPSData::isMoving);
        v.field("isCrouching", &PlayerFPSData::isCrouching);
        v.field("isAiming", &PlayerFPSData::isAiming);
        v.field("useAnimation", &PlayerFPSData::useAnimation);
        v.field("factorX", &PlayerFPSData::factorX);
        v.field("factorY", &PlayerFPSData::factorY);
    }
    // Exact comparison, floats included: angles of 0 and 360 degrees count as different.
    bool operator==(const PlayerFPSData&) const = default;
};

}  // namespace tarvex
