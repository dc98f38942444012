/*
 * Computes the motion of the first-person camera: a smooth keyed curve, a head bob, a landing dip
 * and a field-of-view kick. The bob is advanced by calling DoHeadBob() with a time step, while the
 * dip and the kick are routines that run on an owner component. Both Setup() methods come first,
 * since they record the resting values that the effects work from.
 */
#include "player/camera_effects.h"

#include <cmath>

#include "platform/core/component.h"
#include "platform/core/time.h"

namespace tarvex {

float Curve::evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t i = 1;
    while (i < keys.size() && keys[i].time < t) ++i;
    // Cubic Hermite blend between two keys. On the default bob curve, t = 0.75 lies halfway
    // between (0.5, 1) and (1, 0), whose slopes are 0 and -2, giving 0.5 + 0.125 = 0.625.
    const CurveKey& a = keys[i - 1];
    const CurveKey& b = keys[i];
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    // slopes from the neighbours; the first and last keys are flat
    auto slope = [&](size_t k) -> float {
        if (k == 0 || k + 1 >= keys.size()) return 0;
        const float dt = keys[k + 1].time - keys[k - 1].time;
        return dt > 0 ? (keys[k + 1].value - keys[k - 1].value) / dt : 0;
    };
    const float s = (t - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * span * slope(i - 1) + h01 * b.value + h11 * span * slope(i);
}

void CurveControlledBob::Setup(Vec3 cameraLocalPosition, float bobBaseInterval) {
    m_BobBaseInterval = bobBaseInterval;
    m_OriginalCameraPosition = cameraLocalPosition;
    m_Time = Bobcurve.lastTime();
}

Vec3 CurveControlledBob::DoHeadBob(float speed, float dt) {
    const float x = m_OriginalCameraPosition.x + Bobcurve.evaluate(m_CyclePositionX) * HorizontalBobRange;
    const float y = m_OriginalCameraPosition.y + Bobcurve.evaluate(m_CyclePositionY) * VerticalBobRange;
    // a zero (or bad) interval would divide by zero: the cycle then stands still
    if (m_BobBaseInterval > 0 && std::isfinite(speed)) {
        const float advance = speed * dt / m_BobBaseInterval;
        m_CyclePositionX += advance;
        m_CyclePositionY += advance * VerticaltoHorizontalRatio;
    }
    if (m_Time > 0) {
        // The remainder is kept when wrapping, so the swing does not jump: with a last key at 2, a
        // position of 2.3 becomes 0.3. Each axis wraps by itself because the ratio can make their
        // speeds differ.
        if (m_CyclePositionX > m_Time) m_CyclePositionX = std::fmod(m_CyclePositionX, m_Time);
        if (m_CyclePositionY > m_Time) m_CyclePositionY = std::fmod(m_CyclePositionY, m_Time);
    }
    return {x, y, 0};
}

Routine LerpControlledBob::DoBobCycle(Component& owner) {
    // With no positive duration both loops are skipped, which also avoids dividing by zero. With
    // 0.2 s and 0.1 m, the offset at 0.1 s is 0.05 m.
    const float duration = BobDuration > 0 ? BobDuration : 0;
    float t = 0;
    while (t < duration) {
        m_Offset = lerpf(0, BobAmount, t / duration);
        t += owner.time().fixedDeltaTime();
        co_await nextFixedStep();
    }
    t = 0;
    while (t < duration) {
        m_Offset = lerpf(BobAmount, 0, t / duration);
        t += owner.time().fixedDeltaTime();
        co_await nextFixedStep();
    }
    m_Offset = 0;
}

Status FOVKick::Setup(float* fieldOfView) {
    if (!fieldOfView) return Status::failure("FOVKick camera is null, please supply the camera to the constructor");
    if (IncreaseCurve.keys.empty())
        return Status::failure("FOVKick Increase curve is null, please define the curve for the field of view kicks");
    // Only the pointer is kept, so the driven value must outlive the kick.
    Camera = fieldOfView;
    originalFov = *fieldOfView;
    return Status::success();
}

Routine FOVKick::FOVKickUp(Component& owner) {
    if (!Camera || FOVIncrease == 0) co_return;
    // Starts from how far the view is already widened: at 61.5 degrees, with 60 and 3, t is 0.5,
    // so an interrupted kick does not restart from zero.
    float t = std::fabs((*Camera - originalFov) / FOVIncrease);
    while (t < TimeToIncrease) {
        *Camera = originalFov + IncreaseCurve.evaluate(t / TimeToIncrease) * FOVIncrease;
        t += owner.deltaTime();
        co_await nextFrame();
    }
}

Routine FOVKick::FOVKickDown(Component& owner) {
    if (!Camera) co_return;
    // Guards both divisions; without an increase or a time, the view goes straight back to
    // originalFov.
    if (FOVIncrease != 0 && TimeToDecrease > 0) {
        float t = std::fabs((*Camera - originalFov) / FOVIncrease);
        while (t > 0) {
            *Camera = originalFov + IncreaseCurve.evaluate(t / TimeToDecrease) * FOVIncrease;
            t -= owner.deltaTime();
            co_await nextFrame();
        }
    }
    *Camera = originalFov;
}

}  // namespace tarvex
