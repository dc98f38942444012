#pragma once
// Swaps the sprite of an interface image by language.
#include <memory>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/ui/image.h"

namespace tarvex {

class ImageLanguage : public Component {
public:
    bool isActive = false;  ///< takes part in the language switches
    int langIndex = -1;     ///< language shown when enabled; -1 the current one
    Ref<Image> imageSlot;   ///< the image on the same object when not set
    std::vector<std::shared_ptr<Sprite>> sprites;  ///< index = language

    /// Shows the sprite of language `index` (-1 the current language; out of range: language 0).
    /// A missing sprite leaves the image as it is.
    void updateImage(int index);
    /// `updateImage(index)` on every one in the loaded scenes, inactive ones included, whose `isActive` is set.
    static void UpdateAll(int index);

    void awake() override;
    void onEnable() override;

    static void describe(ClassInfo<ImageLanguage>& c) {
        c.field("isActive", &ImageLanguage::isActive).field("langIndex", &ImageLanguage::langIndex)
            .field("imageSlot", &ImageLanguage::imageSlot).field("sprites", &ImageLanguage::sprites)
            .method("updateImage", &ImageLanguage::updateImage);
    }
};

}  // namespace tarvex
