/*
 * Turns a player's presence or gaze into one pair of actions, enterTrig and exitTrig, that switch
 * a whole lane on and off. Physics contacts, a per-frame pointer ray and calls by name all end in
 * that pair. The static currentTarget links the triggers: entering makes the previous lane exit
 * before the new one takes the handle, and an exit touches the handle and the HUD only while it is
 * still its own.
 */
#include "targets/target_view_trigger.h"

#include "platform/core/world.h"
#include "platform/graphics/camera.h"
#include "platform/physics/scene/physics_system.h"
#include "targets/target_count.h"
#include "targets/target_plate.h"
#include "weapons/wep_gui.h"

namespace tarvex {

TARVEX_COMPONENT(TargetViewTrigger);

void TargetViewTrigger::describe(ClassInfo<TargetViewTrigger>& c) {
    c.field("tagString", &TargetViewTrigger::tagString).field("active", &TargetViewTrigger::active)
     .field("OnEnter", &TargetViewTrigger::OnEnter).field("OnExit", &TargetViewTrigger::OnExit)
     .field("clearOnEnter", &TargetViewTrigger::clearOnEnter).field("clearOnExit", &TargetViewTrigger::clearOnExit)
     .field("OnLook", &TargetViewTrigger::OnLook).field("OnLookExit", &TargetViewTrigger::OnLookExit)
     .field("targetCount", &TargetViewTrigger::targetCount)
     .field("enableTargetGUI", &TargetViewTrigger::enableTargetGUI)
     .field("disableTargetGUI", &TargetViewTrigger::disableTargetGUI)
     .field("enableCam", &TargetViewTrigger::enableCam).field("disableCam", &TargetViewTrigger::disableCam)
     .field("enableTargetCAM", &TargetViewTrigger::enableTargetCAM)
     .field("disableTargetCAM", &TargetViewTrigger::disableTargetCAM)
     .field("enablePlates", &TargetViewTrigger::enablePlates).field("disablePlates", &TargetViewTrigger::disablePlates)
     .field("targetPlates", &TargetViewTrigger::targetPlates)
     .field("targetPlateBroadCast", &TargetViewTrigger::targetPlateBroadCast);
    c.method("enterTrig", &TargetViewTrigger::enterTrig).method("exitTrig", &TargetViewTrigger::exitTrig);
}

void TargetViewTrigger::enterTrig() {
    if (!active) return;
    // The old lane exits while it still holds currentTarget; otherwise it would not hide its HUD
    // view. Its exit also has to precede the steps below, or it could drop plates or switch off
    // cameras that both lanes use. A repeated call on the current lane exits and enters it again.
    if (TargetViewTrigger* cur = currentTarget.get()) cur->exitTrig();
    currentTarget = this;
    if (TargetCount* tc = targetCount.get()) {
        tc->setCurrentTarget();
        if (clearOnEnter) tc->resetPoints(true);
    }
    if (enablePlates) {
        // initPlate rather than resetPlate, so plates with randomEnable wait for their delay.
        for (const Ref<TargetPlate>& p : targetPlates)
            if (TargetPlate* plate = p.get()) plate->initPlate();
        if (GameObject* root = targetPlateBroadCast.get()) root->broadcastMessage("initPlate");
    }
    if (enableCam)
        for (const Ref<GameObject>& g : enableTargetCAM)
            if (GameObject* cam = g.get()) cam->setActive(true);
    if (WepGUI* hud = WepGUI::instance; hud && enableTargetGUI) hud->showTargetView(true);
}

void TargetViewTrigger::exitTrig() {
    if (!active) return;
    TargetCount* tc = targetCount.get();
    // Another lane's counter may have become current in the meantime; that one is left alone.
    if (tc && TargetCount::currentTargetCount == tc) tc->clearCurrentTarget();
    // Where volumes overlap, entering B from A makes A exit; when the player then steps out of A,
    // A exits a second time. By then B is current, so B's handle and HUD view stay, while A's
    // cameras and plates are just switched off again.
    if (currentTarget.get() == this) {
        currentTarget.reset();
        if (WepGUI* hud = WepGUI::instance; hud && disableTargetGUI) hud->showTargetView(false);
    }
    if (clearOnExit && tc) tc->resetPoints(true);
    if (disableCam)
        for (const Ref<GameObject>& g : disableTargetCAM)
            if (GameObject* cam = g.get()) cam->setActive(false);
    if (disablePlates) {
        for (const Ref<TargetPlate>& p : targetPlates)
            if (TargetPlate* plate = p.get()) plate->disablePlate();
        if (GameObject* root = targetPlateBroadCast.get()) root->broadcastMessage("disablePlate");
    }
}

void TargetViewTrigger::onTriggerEnter(Component& other) {
    // a player who never left (a collider switched off and on, as a teleport does, is met again)
    // does not enter anew: that would run the exit and end the drill the lane just armed
    if (currentTarget.get() == this) return;
    if (active && OnEnter && other.gameObject().compareTag(tagString)) enterTrig();
}

void TargetViewTrigger::onTriggerExit(Component& other) {
    if (active && OnExit && other.gameObject().compareTag(tagString)) exitTrig();
}

void TargetViewTrigger::onDisable() {
    looked_ = false;
    // Switching off a trigger that is not the current lane must not drop plates or reset a
    // counter, hence the check.
    if (active && OnExit && currentTarget.get() == this) exitTrig();
}

void TargetViewTrigger::onDestroy() {
    // Gives up the handle without the exit steps, for a lane that onDisable left current, such as
    // one with OnExit off.
    if (currentTarget.get() == this) currentTarget.reset();
}

bool TargetViewTrigger::pointerRay() const {
    const Camera* cam = Camera::main();
    auto* physics = world().findSystem<PhysicsSystem>();
    if (!cam || !physics) return false;
    const Input& in = input();
    const Vec2 at = in.cursorLocked() ? in.screenSize() * 0.5f : in.mousePosition();
    const Ray ray = cam->screenPointToRay(at);
    // The mask has all bits set, so no layer is left out, and Collide lets trigger volumes be
    // struck too. The view ends at the far clip plane; a hit on a child counts as a hit on this
    // object.
    const auto hit = physics->raycast(ray.origin, ray.direction, cam->farClipPlane, 0xFFFFFFFFu,
                                      QueryTriggerInteraction::Collide);
    const Transform* t = hit ? hit->transform() : nullptr;
    return t && (t == &transform() || t->isChildOf(&transform()));
}

void TargetViewTrigger::update() {
    // the pointer events of this object: a ray from the pointer each frame, only when looked for
    if (!OnLook && !OnLookExit) return;
    const bool over = pointerRay();
    if (over == looked_) return;
    // Recorded before acting, so a steady gaze acts once, and also when just OnLookExit is set,
    // since leaving can be noticed only after arriving was. A lane already current is not entered
    // again by looking at it.
    looked_ = over;
    if (over && OnLook && currentTarget.get() != this) enterTrig();
    else if (!over && OnLookExit) exitTrig();
}

}  // namespace tarvex
