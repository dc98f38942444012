#include "player/input_android_gui.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "player/button_android.h"
#include "player/drag_obj.h"
#include "player/input_android.h"
#include "player/inputs.h"

namespace tarvex {

TARVEX_COMPONENT(InputAndroidGUI);

void InputAndroidGUI::describe(ClassInfo<InputAndroidGUI>& c) {
    c.field("dontDestroy", &InputAndroidGUI::dontDestroy).field("canvas", &InputAndroidGUI::canvas)
        .field("editSortingOrder", &InputAndroidGUI::editSortingOrder)
        .field("autoDisableAtStart", &InputAndroidGUI::autoDisableAtStart)
        .field("debugEnableAll", &InputAndroidGUI::debugEnableAll).field("axisGUI", &InputAndroidGUI::axisGUI)
        .field("buttonsGUI", &InputAndroidGUI::buttonsGUI)
        .method("disableAll", &InputAndroidGUI::disableAll)
        .method("updateDualStickMode", &InputAndroidGUI::updateDualStickMode)
        .method("setToDefault", &InputAndroidGUI::setToDefault).method("enableConfig", &InputAndroidGUI::enableConfig);
}

namespace {
InputAndroid* stickOf(const Ref<GameObject>& g) {
    GameObject* o = g.get();
    return o ? o->getComponentInChildren<InputAndroid>(true) : nullptr;
}
/// The buttons of one entry: the button itself, or the buttons of a group that shows and hides them.
std::vector<ButtonAndroid*> buttonsOf(const Ref<GameObject>& g) {
    std::vector<ButtonAndroid*> out;
    if (GameObject* o = g.get()) o->getComponentsInChildren(out, true);
    return out;
}
}  // namespace

void InputAndroidGUI::setActive(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->setActive(on);
}

void InputAndroidGUI::awake() {
    if (instance && instance != this) {
        world().destroy(&gameObject());
        return;
    }
    instance = this;
    if (dontDestroy) world().dontDestroyOnLoad(&gameObject());
    if (!canvas) canvas = getComponent<Canvas>();
    Inputs::onDualStickModeChanged = [] {
        if (instance) instance->updateDualStickMode();
    };
}

void InputAndroidGUI::start() {
    // the drag handles of the layout editor take no pointer until the editor opens
    std::vector<DragObj*> handles;
    gameObject().getComponentsInChildren(handles, true);
    for (DragObj* d : handles) d->activateDrag(false);
    if (autoDisableAtStart) disableAll();
    if (debugEnableAll) enableAll(true, true);
}

void InputAndroidGUI::onDestroy() {
    if (instance != this) return;
    instance = nullptr;
    Inputs::onDualStickModeChanged = nullptr;
}

void InputAndroidGUI::disableAll() {
    for (auto& a : axisGUI) setActive(a, false);
    for (auto& b : buttonsGUI) setActive(b, false);
}

void InputAndroidGUI::enableAll(bool allAxis, bool allButtons) {
    if (allAxis)
        for (auto& a : axisGUI) setActive(a, true);
    if (allButtons)
        for (auto& b : buttonsGUI) setActive(b, true);
}

void InputAndroidGUI::activateIndex(const std::vector<int>& guiIndex, const std::vector<int>& buttonIndex) {
    disableAll();
    auto show = [](std::vector<Ref<GameObject>>& list, const std::vector<int>& which) {
        for (int i : which) {
            if (i == -1) {
                for (auto& g : list) setActive(g, true);
            } else if (i >= 0 && i < static_cast<int>(list.size())) {
                setActive(list[static_cast<size_t>(i)], true);
            }
        }
    };
    show(axisGUI, guiIndex);
    show(buttonsGUI, buttonIndex);
}

void InputAndroidGUI::updateDualStickMode() {
    const bool dual = Inputs::dualStickMode;
    for (auto& a : axisGUI) {
        InputAndroid* s = stickOf(a);
        if (!s) continue;
        if (s->onlyDualStickMode) setActive(a, dual);
        else if (s->onlyNotDualStickMode) setActive(a, !dual);
    }
}

void InputAndroidGUI::setToDefault() {
    for (auto& a : axisGUI)
        if (InputAndroid* s = stickOf(a)) s->loadPos(true);
    for (auto& b : buttonsGUI)
        for (ButtonAndroid* s : buttonsOf(b)) s->loadPos(true);
    updateDualStickMode();
}

void InputAndroidGUI::enableConfig(bool active) {
    editing_ = active;
    for (auto& a : axisGUI) {
        if (InputAndroid* s = stickOf(a)) s->editMode(active);
        setActive(a, active);
    }
    for (auto& b : buttonsGUI) {
        for (ButtonAndroid* s : buttonsOf(b)) s->editMode(active);
        setActive(b, active);
    }
    std::vector<DragObj*> handles;
    gameObject().getComponentsInChildren(handles, true);
    for (DragObj* d : handles) d->activateDrag(active);
    if (active) updateDualStickMode();
    if (Canvas* c = canvas.get()) c->sortingOrder = active ? editSortingOrder : -1;
    // the edited layout is kept across runs of the game
    if (!active) world().settings().save();
}

}  // namespace tarvex
