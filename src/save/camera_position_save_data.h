/*
 * Holds the progress of one camera move as plain values that can be listed and compared. Through
 * describe, a visitor receives each member under the name it is saved by.
 */
#pragma once
// Saved state of a fixed camera position (start rotation as a quaternion x, y, z, w).
#include <array>
#include <string_view>

namespace tarvex {

struct CameraPositionSaveData {
    static constexpr std::string_view kClassName = "CameraPositionSaveData";

    bool isActive = false;
    bool reached = false;
    bool hasReached = false;
    bool translateReached = false;
    bool rotateReached = false;
    bool returnToMain = true;
    float lerpCurrent = 0;
    std::array<float, 3> startPos{};
    // All four start at 0, which differs from the identity rotation 0, 0, 0, 1.
    std::array<float, 4> startRot{};

    template <class V>
    static void describe(V& v) {
        // The quoted name is independent of the member: renaming the member alone leaves what the
        // visitor sees unchanged.
        v.field("isActive", &CameraPositionSaveData::isActive);
        v.field("reached", &CameraPositionSaveData::reached);
        v.field("hasReached", &CameraPositionSaveData::hasReached);
        v.field("translateReached", &CameraPositionSaveData::translateReached);
        v.field("rotateReached", &CameraPositionSaveData::rotateReached);
        v.field("returnToMain", &CameraPositionSaveData::returnToMain);
        v.field("lerpCurrent", &CameraPositionSaveData::lerpCurrent);
        v.field("startPos", &CameraPositionSaveData::startPos);
        v.field("startRot", &CameraPositionSaveData::startRot);
    }
    // Floats compare exactly, without a tolerance.
    bool operator==(const CameraPositionSaveData&) const = default;
};

}  // namespace tarvex
