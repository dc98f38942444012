/*
 * Keeps the chosen index, the caption and the open list of a drop-down in step. A choice goes
 * through setValue, which clamps it, updates the caption and notifies on a change; show and hide
 * flip expanded_ and tell the UiSystem. List geometry is computed on demand from the widget's
 * screen rectangle.
 */
#include "platform/ui/dropdown.h"

#include "platform/core/world.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_system.h"

namespace tarvex {

// Returns 0 for an empty list too, so check options.empty() before indexing with the result.
int Dropdown::clampIndex(int v) const {
    if (options.empty() || v < 0) return 0;
    const int last = static_cast<int>(options.size()) - 1;
    return v > last ? last : v;
}

void Dropdown::setValue(int v) {
    v = clampIndex(v);
    if (v == value) {
        // The caption is refreshed even for the same index, because the option's text or image may
        // have been edited.
        refreshShownValue();
        return;
    }
    // Value and caption are updated before the callbacks run, so these already see the new choice.
    value = v;
    refreshShownValue();
    onValueChanged.invoke(value);
}

void Dropdown::setValueWithoutNotify(int v) {
    value = clampIndex(v);
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options.clear();
    value = 0;
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    const OptionData* o = options.empty() ? nullptr : &options[static_cast<size_t>(clampIndex(value))];
    if (Text* t = captionText.get()) t->text = o ? o->text : std::string();
    if (Image* i = captionImage.get()) {
        i->sprite = o ? o->image : nullptr;
        i->setEnabled(i->sprite != nullptr);
    }
}

void Dropdown::show() {
    if (expanded_ || !isActiveAndEnabled() || !isInteractable()) return;
    expanded_ = true;
    highlightedOption = -1;
    world().system<UiSystem>().openDropdown(*this);
}

void Dropdown::hide() {
    if (!expanded_) return;
    // Cleared before the UiSystem is told, so a nested hide would return at once.
    expanded_ = false;
    highlightedOption = -1;
    if (auto* ui = world().findSystem<UiSystem>()) ui->closeDropdown(*this);
}

float Dropdown::rowHeight() const {
    if (itemHeight > 0) return itemHeight;
    const float h = screenRectOf(gameObject()).height;
    return h > 0 ? h : 20;
}

UiRect Dropdown::listRect() const {
    const UiRect r = screenRectOf(gameObject());
    const float h = rowHeight() * static_cast<float>(options.size());
    // Screen y grows upwards, so the list lies at lower y: with r.y 300 and three rows of 20 it
    // starts at 240.
    return {r.x, r.y - h, r.width, h};
}

UiRect Dropdown::optionRect(int index) const {
    const UiRect r = screenRectOf(gameObject());
    const float row = rowHeight();
    return {r.x, r.y - row * static_cast<float>(index + 1), r.width, row};
}

int Dropdown::optionAt(Vec2 p) const {
    const UiRect list = listRect();
    if (options.empty() || !list.contains(p)) return -1;
    // Rows count down from the list's top: in a list from 240 to 300 with rows of 20, y 275 gives
    // 25 / 20, row 1. A point right on the bottom edge would give 3 and is clamped to 2.
    const int i = static_cast<int>((list.y + list.height - p.y) / rowHeight());
    return i < 0 ? 0 : (i >= static_cast<int>(options.size()) ? static_cast<int>(options.size()) - 1 : i);
}

void Dropdown::selectOption(int index) {
    setValue(index);
    hide();
}

void Dropdown::onEnable() {
    // The public field may hold an index outside the list; it is corrected here without running
    // onValueChanged.
    value = clampIndex(value);
    refreshShownValue();
}

void Dropdown::onDisable() {
    Selectable::onDisable();
    // Otherwise the list would stay open for a disabled drop-down.
    hide();
}

void Dropdown::onPointerClick(const PointerEvent& e) {
    if (e.button != 0 || !isInteractable()) return;
    if (expanded_) hide();
    else show();
}

TARVEX_COMPONENT(Dropdown);

}  // namespace tarvex
