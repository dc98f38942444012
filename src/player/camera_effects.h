#pragma once
// The camera effects of the first-person body: a keyed curve, the walking head bob, the landing dip
// and the field-of-view kick when running starts. Plain records owned by FPC.
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/core/result.h"

namespace tarvex {

class Component;

/// One key of a curve.
struct CurveKey {
    float time = 0;
    float value = 0;
    static void describe(StructInfo<CurveKey>& s) { s.field("time", &CurveKey::time).field("value", &CurveKey::value); }
};

/// A smooth curve through its keys (Catmull-Rom tangents, flat at both ends); held flat outside.
struct Curve {
    std::vector<CurveKey> keys;  ///< in increasing time

    /// The value at `t`; 0 for a curve without keys.
    float evaluate(float t) const;
    /// Time of the last key (0 without keys).
    float lastTime() const { return keys.empty() ? 0 : keys.back().time; }
    static void describe(StructInfo<Curve>& s) { s.field("keys", &Curve::keys); }
};

/// The walking head bob: the camera head swings along a curve while the body walks.
struct CurveControlledBob {
    float HorizontalBobRange = 0.33f;  ///< m
    float VerticalBobRange = 0.33f;    ///< m
    Curve Bobcurve{{{0, 0}, {0.5f, 1}, {1, 0}, {1.5f, -1}, {2, 0}}};
    float VerticaltoHorizontalRatio = 1;
    float m_CyclePositionX = 0, m_CyclePositionY = 0;
    float m_BobBaseInterval = 0;  ///< s of one cycle at speed 1 m/s
    Vec3 m_OriginalCameraPosition;
    float m_Time = 0;  ///< the curve's last key time

    /// Keeps the resting camera position and the base interval (a non-positive one bobs nothing).
    void Setup(Vec3 cameraLocalPosition, float bobBaseInterval);
    /// The bobbed camera position for `speed` (m/s), advancing the cycle by `dt` seconds.
    Vec3 DoHeadBob(float speed, float dt);

    static void describe(StructInfo<CurveControlledBob>& s) {
        s.field("HorizontalBobRange", &CurveControlledBob::HorizontalBobRange)
            .field("VerticalBobRange", &CurveControlledBob::VerticalBobRange)
            .field("Bobcurve", &CurveControlledBob::Bobcurve)
            .field("VerticaltoHorizontalRatio", &CurveControlledBob::VerticaltoHorizontalRatio);
    }
};

/// The landing dip: an offset that rises to BobAmount and falls back, each over BobDuration.
struct LerpControlledBob {
    float BobDuration = 0.2f;  ///< s, each way
    float BobAmount = 0.1f;    ///< m
    float m_Offset = 0;        ///< m, current dip

    float Offset() const { return m_Offset; }
    /// Runs over physics steps on `owner` (stopped with the owner's routines).
    Routine DoBobCycle(Component& owner);

    static void describe(StructInfo<LerpControlledBob>& s) {
        s.field("BobDuration", &LerpControlledBob::BobDuration).field("BobAmount", &LerpControlledBob::BobAmount);
    }
};

/// The field-of-view widening when running starts, and its easing back.
struct FOVKick {
    float* Camera = nullptr;  ///< the field of view (degrees) this kick drives
    float originalFov = 60;   ///< degrees
    float FOVIncrease = 3;    ///< degrees
    float TimeToIncrease = 1; ///< s
    float TimeToDecrease = 1; ///< s
    Curve IncreaseCurve;      ///< 0..1 over 0..1

    /// Keeps the field of view to drive; a failure without one or without a curve.
    Status Setup(float* fieldOfView);
    /// Eases the field of view up over frames.
    Routine FOVKickUp(Component& owner);
    /// Eases it back to originalFov over frames, ending there exactly.
    Routine FOVKickDown(Component& owner);

    static void describe(StructInfo<FOVKick>& s) {
        s.field("FOVIncrease", &FOVKick::FOVIncrease).field("TimeToIncrease", &FOVKick::TimeToIncrease)
            .field("TimeToDecrease", &FOVKick::TimeToDecrease).field("IncreaseCurve", &FOVKick::IncreaseCurve);
    }
};

}  // namespace tarvex
