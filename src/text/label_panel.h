#pragma once
// The floating label: the name of the object under the pointer or crosshair and up to three verb
// icons. It follows the mouse, sits just below the screen centre while the cursor is locked, and
// higher above the finger on touch screens. It empties itself whenever the game is not
// interactive. Static operations do nothing without a live panel.
#include <memory>
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class Image;
class Sprite;
class Text;

class LabelPanel : public Component {
public:
    static inline LabelPanel* current = nullptr;
    bool isActive = true;
    int offSet = -16;        ///< pixels added upward on desktops (negative: below)
    int offSetAndroid = 54;  ///< pixels above the finger on touch screens
    Ref<GameObject> label;
    Ref<Text> labelMsg;      ///< taken from `label` when created
    Ref<Image> leftVerb, rightVerb, centerVerb;

    static void ShowLabel(const std::string& text);
    static void ShowVerb(const std::shared_ptr<Sprite>& left, const std::shared_ptr<Sprite>& right,
                         const std::shared_ptr<Sprite>& center);
    static void ClearAll();
    static void UpdateOffSetAndroid();
    /// (width + height) × 0.0675 in single precision, rounded half to even.
    static int TouchOffset(float width, float height);

    void showLabel(const std::string& text);
    void showLabelVerbs(bool show);
    void setLabelVerbs(const std::shared_ptr<Sprite>& left, const std::shared_ptr<Sprite>& right,
                       const std::shared_ptr<Sprite>& center);
    void clearLabelVerbs();

    void awake() override;
    void update() override;
    void onDestroy() override;

    static void describe(ClassInfo<LabelPanel>& c);
};

}  // namespace tarvex
