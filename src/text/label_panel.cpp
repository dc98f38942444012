/*
 * Keeps a floating label and three verb icons next to the pointer, or near the screen centre while
 * the cursor is locked. The static calls forward to the one live panel, which awake registers in
 * current and onDestroy releases. Text and sprites stay as set while the game is interactive, and
 * update only moves the label; once the game is paused or not interactive, update empties both on
 * each frame.
 */
#include "text/label_panel.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "shell/main_control.h"
#include "shell/snd_control.h"
#include "text/settings_control.h"

namespace tarvex {

TARVEX_COMPONENT(LabelPanel);

void LabelPanel::describe(ClassInfo<LabelPanel>& c) {
    c.field("isActive", &LabelPanel::isActive).field("offSet", &LabelPanel::offSet)
        .field("offSetAndroid", &LabelPanel::offSetAndroid).field("label", &LabelPanel::label)
        .field("labelMsg", &LabelPanel::labelMsg).field("leftVerb", &LabelPanel::leftVerb)
        .field("rightVerb", &LabelPanel::rightVerb).field("centerVerb", &LabelPanel::centerVerb)
        .method("showLabel", &LabelPanel::showLabel).method("showLabelVerbs", &LabelPanel::showLabelVerbs)
        .method("clearLabelVerbs", &LabelPanel::clearLabelVerbs);
}

int LabelPanel::TouchOffset(float width, float height) {
    // The offset grows with the screen: 1280 by 720 gives 2000 × 0.0675 = 135 pixels.
    const float v = (width + height) * 0.0675f;
    return static_cast<int>(std::nearbyint(v));  // the default rounding mode: halves to even
}

void LabelPanel::ShowLabel(const std::string& text) {
    if (current) current->showLabel(text);
}

void LabelPanel::ShowVerb(const std::shared_ptr<Sprite>& left, const std::shared_ptr<Sprite>& right,
                          const std::shared_ptr<Sprite>& center) {
    if (!current) return;
    // The sprites must be in place before the icons are shown, because showLabelVerbs enables an
    // image by whether it has a sprite.
    current->setLabelVerbs(left, right, center);
    current->showLabelVerbs(true);
}

void LabelPanel::ClearAll() {
    if (!current) return;
    current->showLabel("");
    current->clearLabelVerbs();
}

void LabelPanel::UpdateOffSetAndroid() {
    if (!current) return;
    const Vec2 s = current->input().screenSize();
    current->offSetAndroid = TouchOffset(s.x, s.y);
}

// an inventory item dragged over the object turns the label into "Use <item> with <object>" once
// the inventory can drag items
void LabelPanel::showLabel(const std::string& text) {
    if (!isActive) return;
    if (Text* t = labelMsg.get()) t->text = text;
}

void LabelPanel::showLabelVerbs(bool show) {
    if (!isActive) return;
    if (!show) {
        clearLabelVerbs();
        return;
    }
    // An icon without a sprite is switched off, so passing only a left sprite shows one icon and
    // hides the other two.
    for (const Ref<Image>* r : {&leftVerb, &rightVerb, &centerVerb})
        if (Image* img = r->get()) img->setEnabled(img->sprite != nullptr);
}

void LabelPanel::setLabelVerbs(const std::shared_ptr<Sprite>& left, const std::shared_ptr<Sprite>& right,
                               const std::shared_ptr<Sprite>& center) {
    if (Image* img = leftVerb.get()) img->sprite = left;
    if (Image* img = rightVerb.get()) img->sprite = right;
    if (Image* img = centerVerb.get()) img->sprite = center;
}

void LabelPanel::clearLabelVerbs() {
    for (const Ref<Image>* r : {&leftVerb, &rightVerb, &centerVerb})
        if (Image* img = r->get()) {
            img->setEnabled(false);
            img->sprite = nullptr;
        }
}

void LabelPanel::awake() {
    if (current && current != this) return;  // the first panel stays the live one
    current = this;
    if (!labelMsg.get())
        if (GameObject* l = label.get()) labelMsg = l->getComponent<Text>();
    if (Text* t = labelMsg.get()) t->text.clear();
    clearLabelVerbs();
    // Works on the live panel, so it has to follow the assignment of current above.
    if (MainControl::mobile || SettingsControl::android) UpdateOffSetAndroid();
}

void LabelPanel::update() {
    const Input& in = input();
    // A test shortcut: Delete is held while J is pressed, and only the frame of the J press
    // counts.
    if (in.getKey(KeyCode::Delete) && in.getKeyDown(KeyCode::J)) {
        showLabel("Test Label Text");
        showLabelVerbs(true);
        SndControl::PlaySnd(2, 1);
    }
    if (MainControl::IsInteractable && !MainControl::GamePaused) {
        GameObject* l = label.get();
        RectLayout* r = l ? l->getComponent<RectLayout>() : nullptr;
        if (!r) return;
        Vec2 at;
        if (MainControl::mobile || SettingsControl::android) {
            at = in.mousePosition() + Vec2{0, static_cast<float>(offSetAndroid)};
        } else if (in.cursorLocked()) {
            at = in.screenSize() * 0.5f + Vec2{0, static_cast<float>(offSet)};
        } else {
            at = in.mousePosition() + Vec2{0, static_cast<float>(offSet)};
        }
        // Moves by the gap between the wanted point and the label's present centre, so a label
        // already there stays put. With a locked cursor at 1280 by 720 and an offset of -16, the
        // wanted point is (640, 344); a centre at (600, 300) gives a move of (40, 44).
        r->anchoredPosition += at - screenRectOf(*l).center();
        return;
    }
    if (Text* t = labelMsg.get(); t && !t->text.empty()) t->text.clear();
    clearLabelVerbs();
}

void LabelPanel::onDestroy() {
    // A second panel that awake turned away must not unregister the live one when it is destroyed.
    if (current == this) current = nullptr;
}

}  // namespace tarvex
