#pragma once
// A drop-down list: a caption showing the chosen option; a click opens the list of options below
// it, a click on an option chooses it and closes the list, a click anywhere else closes it.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace tarvex {

class Dropdown : public Selectable, public PointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
        static void describe(StructInfo<OptionData>& s) {
            s.field("text", &OptionData::text).field("image", &OptionData::image);
        }
    };

    std::vector<OptionData> options;
    int value = 0;              ///< index of the chosen option
    Ref<Text> captionText;      ///< shows the chosen option's text
    Ref<Image> captionImage;    ///< shows the chosen option's image
    float itemHeight = 0;       ///< pixels per row of the open list; 0: the drop-down's own height
    UiEvent<int> onValueChanged;

    /// Chooses an option (clamped to the list); onValueChanged runs when it changes.
    void setValue(int v);
    void setValueWithoutNotify(int v);
    void addOptions(const std::vector<std::string>& texts);
    void clearOptions();
    /// Puts the chosen option into the caption.
    void refreshShownValue();

    /// Opens the option list (drawn and hit-tested above everything else).
    void show();
    /// Closes the option list.
    void hide();
    bool isExpanded() const { return expanded_; }
    /// The open list's rectangle below the drop-down, pixels.
    UiRect listRect() const;
    UiRect optionRect(int index) const;
    /// The option row at a screen point of the open list, or -1.
    int optionAt(Vec2 p) const;
    /// The row under the pointer while the list is open (-1 none), for drawing.
    int highlightedOption = -1;
    /// Chooses an option of the open list and closes it (the list's click).
    void selectOption(int index);

    void onEnable() override;
    void onDisable() override;
    void onPointerClick(const PointerEvent& e) override;

    static void describe(ClassInfo<Dropdown>& c) {
        c.base<Selectable>().field("options", &Dropdown::options).field("value", &Dropdown::value)
            .field("captionText", &Dropdown::captionText).field("captionImage", &Dropdown::captionImage)
            .field("itemHeight", &Dropdown::itemHeight).field("onValueChanged", &Dropdown::onValueChanged)
            .method("setValue", &Dropdown::setValue).method("show", &Dropdown::show).method("hide", &Dropdown::hide);
    }

private:
    int clampIndex(int v) const;
    float rowHeight() const;
    bool expanded_ = false;
};

}  // namespace tarvex
