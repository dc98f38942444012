/*
 * Holds an object at the world point behind an interface element by means of one coroutine, whose
 * id is kept in routine_. Enabling or setPosition starts it, disabling stops it, and it clears the
 * id itself when it runs out.
 */
#include "behaviours/gui_to_world.h"

#include "platform/core/game_object.h"
#include "platform/graphics/camera.h"
#include "platform/ui/rect_layout.h"

namespace tarvex {

TARVEX_COMPONENT(GuiToWorld);

void GuiToWorld::describe(ClassInfo<GuiToWorld>& c) {
    c.field("isActive", &GuiToWorld::isActive).field("setOnce", &GuiToWorld::setOnce)
        .field("runFrames", &GuiToWorld::runFrames).field("obj", &GuiToWorld::obj).field("refPos", &GuiToWorld::refPos)
        .field("offSet", &GuiToWorld::offSet).field("mainCam", &GuiToWorld::mainCam)
        .field("singleUpd", &GuiToWorld::singleUpd).field("frame", &GuiToWorld::frame)
        .method("setPosition", &GuiToWorld::setPosition);
}

bool GuiToWorld::place() {
    Transform* target = obj.get();
    const Transform* ref = refPos.get();
    // The camera found is stored, so a later change of main camera is not followed while this
    // reference holds.
    if (!mainCam.get()) mainCam = Camera::main();
    const Camera* cam = mainCam.get();
    if (!target || !ref || !cam) return false;
    const Vec2 centre = screenRectOf(ref->gameObject()).center();
    target->setPosition(cam->screenToWorldPoint({centre.x + offSet.x, centre.y + offSet.y, offSet.z}));
    return true;
}

void GuiToWorld::setPosition() {
    // A running loop sees the flag and ends after its next placing. Set while disabled, it makes
    // the next enabled run a single placing.
    singleUpd = true;
    if (!routine_ && isActiveAndEnabled()) routine_ = startRoutine(placing());
}

void GuiToWorld::onEnable() {
    if (runFrames > 0) frame = runFrames;
    stopRoutine(routine_);
    routine_ = {};
    if (isActive) routine_ = startRoutine(placing());
}

void GuiToWorld::onDisable() {
    stopRoutine(routine_);
    routine_ = {};
}

Routine GuiToWorld::placing() {
    co_await nextFrame();
    while (isActive) {
        co_await endOfFrame();
        // without a camera the placing waits for the main one
        if (!place()) {
            co_await nextFrame();
            continue;
        }
        // Reached only after a successful placing, so failed tries use up neither the single
        // placing nor the frame count.
        if (setOnce || singleUpd) {
            singleUpd = false;
            break;
        }
        // With runFrames 3, frame goes 2, 1, 0 and the loop ends after the third placing.
        if (runFrames > 0 && --frame <= 0) break;
        co_await nextFrame();
    }
    // Without this setPosition would take the finished routine for a running one.
    routine_ = {};
}

}  // namespace tarvex
