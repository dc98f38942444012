/*
 * Puts the sprite for a language into an image, either on enabling or for all components at once
 * through UpdateAll. Both ways end in updateImage, which changes nothing when no slot, sprite or
 * image is found.
 */
#include "text/image_language.h"

#include "platform/core/world.h"
#include "text/string_data_base.h"
#include "text/string_table.h"

namespace tarvex {

void ImageLanguage::updateImage(int index) {
    const auto slot = pickLanguageSlot(index, StringDataBase::CurrentLanguage(), sprites.size());
    if (!slot) return;
    const auto& sprite = sprites[*slot];
    if (!sprite) return;
    if (Image* img = imageSlot.get()) img->sprite = sprite;
}

void ImageLanguage::UpdateAll(int index) {
    World* w = World::current();
    if (!w) return;
    for (ImageLanguage* l : w->findObjectsOfType<ImageLanguage>(true))
        if (l->isActive) l->updateImage(index);
}

void ImageLanguage::awake() {
    // An image set beforehand wins over the one on this object.
    if (!imageSlot) imageSlot = getComponent<Image>();
}

void ImageLanguage::onEnable() {
    if (!sprites.empty() && isActive && isActiveAndEnabled()) updateImage(langIndex);
}

TARVEX_COMPONENT(ImageLanguage);

}  // namespace tarvex
