/*
 * Turns a sight part of the weapon with the look input during aiming or reloading. The frame
 * update converts mouse and touch movement into two turn angles; the physics step applies them
 * about the pivot, drops a turn that would go further past the limit and takes back a share of the
 * offset. Enabling comes first: it finds the player and records the rest pose from which offsets
 * are measured. Without a player, or with the arsenal's option off, the component disables itself.
 */
#include "weapons/wep_rot_sights.h"

#include <cmath>

#include "platform/core/input.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "player/input_android.h"
#include "player/inputs.h"
#include "player/player_fps.h"
#include "text/settings_control.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"

namespace tarvex {

TARVEX_COMPONENT(WepRotSights);

void WepRotSights::describe(ClassInfo<WepRotSights>& c) {
    c.field("weaponFPS", &WepRotSights::weaponFPS).field("playerFPS", &WepRotSights::playerFPS)
        .field("rotateObj", &WepRotSights::rotateObj).field("rotatePoint", &WepRotSights::rotatePoint)
        .field("startPos", &WepRotSights::startPos).field("startAngle", &WepRotSights::startAngle)
        .field("limit", &WepRotSights::limit).field("recoverLimitFactor", &WepRotSights::recoverLimitFactor)
        .field("maxDelta", &WepRotSights::maxDelta).field("xFactor", &WepRotSights::xFactor)
        .field("yFactor", &WepRotSights::yFactor).field("androidFactor", &WepRotSights::androidFactor);
}

namespace {
// Maps 0..360 to -180..180 so both directions compare against one limit: 350 becomes -10.
float signedAngle(float a) { return a < 180 ? a : a - 360; }
}  // namespace

void WepRotSights::Refresh(bool active) {
    if (current) current->setEnabled(active);
}

void WepRotSights::onEnable() {
    // Set before the early returns, so Refresh(true) can still reach a component that has switched
    // itself off.
    current = this;
    if (const WeaponControl* wc = WeaponControl::current; wc && !wc->sightsMovement) return setEnabled(false);
    if (!weaponFPS) weaponFPS = getComponentInParent<WeaponFPS>();
    if (WeaponFPS* w = weaponFPS.get()) {
        if (!w->playerFPS) w->playerFPS = w->getComponentInParent<PlayerFPS>();
        playerFPS = w->playerFPS;
    }
    if (!playerFPS) return setEnabled(false);
    if (const Transform* r = rotateObj.get()) {
        startPos = r->localPosition;
        startAngle = r->localEulerAngles();
    }
    refresh = true;
}

void WepRotSights::onDestroy() {
    if (current == this) current = nullptr;
}

void WepRotSights::update() {
    const Input& in = input();
    const float sens = Inputs::mouseSensibility;
    const float sign = Inputs::invertMouse ? -1.0f : 1.0f;
    const Vec2 touch = InputAndroid::inputRotation;
    if (SettingsControl::android) {
        yRot = yFactor * androidFactor * touch.x * sens;
        xRot = sign * xFactor * androidFactor * touch.y * sens;
    } else {
        const float locked = in.cursorLocked() ? 1.0f : 0.0f;
        yRot = yFactor * (in.getAxis("Mouse X") * locked + touch.x) * sens;
        xRot = sign * xFactor * (in.getAxis("Mouse Y") * locked + touch.y) * sens;
    }
}

void WepRotSights::fixedUpdate() {
    Transform* part = rotateObj.get();
    if (!part) return;
    const PlayerFPS* p = playerFPS.get();
    const WeaponFPS* w = weaponFPS.get();
    const Quat rest = Quat::euler(startAngle);
    if ((p && p->isAiming) || (w && w->isReloading)) {
        refresh = true;
        const Vec3 e = part->localEulerAngles();
        x = signedAngle(e.z);
        // With limit 30 and x at -31, a positive xRot is dropped, while a negative one passes.
        if ((xRot > 0 && x < -limit) || (xRot < 0 && x > limit)) xRot = 0;
        y = e.y - startAngle.y;
        if ((yRot > 0 && y > limit) || (yRot < 0 && y < -limit)) yRot = 0;
        const Transform* pivot = rotatePoint.get();
        const Vec3 centre = pivot ? pivot->position() : part->position();
        const Vec3 back = transform().forward() * -1.0f;
        part->rotateAround(centre, Vec3::up(), yRot);
        part->rotateAround(centre, back, xRot);
        // q and -q are the same rotation, hence fabs; nearly equal rotations count as exactly 0,
        // which keeps rounding noise out of the angle.
        angle = std::fabs(dot(part->localRotation, rest)) > 0.999999f ? 0.0f : angleBetween(part->localRotation, rest);
        // x and y date from before this step's turn. With maxDelta 0.1 and y at 10 the part turns
        // back 1 degree; a recoverLimitFactor of 0 applies this in every active step.
        if (std::fabs(angle) >= recoverLimitFactor * limit) {
            part->rotateAround(centre, Vec3::up(), maxDelta * -y);
            part->rotateAround(centre, back, x * maxDelta);
        }
    } else if (refresh) {
        refresh = false;
        part->localPosition = startPos;
        part->localRotation = rest;
    }
}

}  // namespace tarvex
