#pragma once
// The sight lag: while the player aims (or the weapon reloads), a sight part of the held weapon turns
// against the view movement about a pivot, within a limit, and eases back; otherwise it rests in its
// recorded pose. It follows the arsenal's sights-movement option.
#include "platform/core/class_registry.h"

namespace tarvex {

class PlayerFPS;
class WeaponFPS;

class WepRotSights : public Component {
public:
    static inline WepRotSights* current = nullptr;

    Ref<WeaponFPS> weaponFPS;   ///< found among the parents when enabled
    Ref<PlayerFPS> playerFPS;   ///< the weapon's player
    Ref<Transform> rotateObj;   ///< the sight part that turns
    Ref<Transform> rotatePoint; ///< its pivot
    Vec3 startPos;              ///< rest local position (recorded when enabled)
    Vec3 startAngle{0, 90, 0};  ///< rest local Euler angles, degrees
    float limit = 30;           ///< degrees
    float recoverLimitFactor = 0;
    float maxDelta = 0.1f;      ///< share of the offset turned back per physics step
    float xFactor = 1, yFactor = 1, androidFactor = 0.045f;
    float angle = 0, xRot = 0, yRot = 0, x = 0, y = 0;  ///< degrees
    bool refresh = true;

    /// Enables or disables the current sight lag (the arsenal's sights-movement option).
    static void Refresh(bool active);

    void onEnable() override;
    void onDestroy() override;
    void update() override;
    void fixedUpdate() override;

    static void describe(ClassInfo<WepRotSights>& c);
};

}  // namespace tarvex
