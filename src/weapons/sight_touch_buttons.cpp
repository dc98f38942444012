/*
 * After each frame's update this reads the aimed sight and the layout editor's state, switches
 * three groups of buttons to match, and moves the touch canvas to its order for aiming or for
 * play. Disabling the component puts the play order back, because its own late update no longer
 * runs to do so.
 */
#include "weapons/sight_touch_buttons.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "player/input_android_gui.h"
#include "weapons/sight.h"
#include "weapons/weapon_fps.h"

namespace tarvex {

TARVEX_COMPONENT(SightTouchButtons);

void SightTouchButtons::describe(ClassInfo<SightTouchButtons>& c) {
    c.field("turrets", &SightTouchButtons::turrets).field("breath", &SightTouchButtons::breath)
     .field("power", &SightTouchButtons::power).field("aimSortingOrder", &SightTouchButtons::aimSortingOrder)
     .field("playSortingOrder", &SightTouchButtons::playSortingOrder);
}

void SightTouchButtons::show(std::vector<Ref<GameObject>>& list, bool on) {
    // Empty references are skipped, and setActive is called only where the state differs, so a
    // steady aim switches nothing from frame to frame.
    for (Ref<GameObject>& r : list)
        if (GameObject* g = r.get(); g && g->activeSelf() != on) g->setActive(on);
}

void SightTouchButtons::lateUpdate() {
    // after the frame's update, so the sight's aim state of this frame decides
    const bool editing = InputAndroidGUI::instance && InputAndroidGUI::instance->editing();
    const Sight* s = Sight::aimed;
    const bool aiming = editing || s;
    show(turrets, editing || (s && s->kind() != Sight::Kind::Iron));
    if (GameObject* g = breath.get(); g && g->activeSelf() != aiming) g->setActive(aiming);
    // A sight with powers 3 to 9 gets these buttons, one with 4 and 4 does not.
    show(power, editing || (s && s->magnificationMax > s->magnification));
    // the layout editor keeps its own order
    if (!editing) order(s != nullptr);
}

void SightTouchButtons::onDisable() {
    if (!(InputAndroidGUI::instance && InputAndroidGUI::instance->editing())) order(false);
}

void SightTouchButtons::order(bool aiming) {
    Canvas* c = InputAndroidGUI::instance ? InputAndroidGUI::instance->canvas.get() : nullptr;
    if (c) c->sortingOrder = aiming ? aimSortingOrder : playSortingOrder;
}

}  // namespace tarvex
