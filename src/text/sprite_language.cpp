/*
 * Resolves a language index to one of the component's sprite names and loads that sprite into a
 * world renderer, when the component is enabled or when the static sweep reaches it.
 */
#include "text/sprite_language.h"

#include "platform/core/world.h"
#include "text/string_data_base.h"
#include "text/string_table.h"

namespace tarvex {

void SpriteLanguage::updateSprite(int index) {
    const auto slot = pickLanguageSlot(index, StringDataBase::CurrentLanguage(), sprites.size());
    if (!slot) return;
    const std::string& name = sprites[*slot];
    // An empty name leaves the sprite already shown in place.
    if (name.empty()) return;
    if (SpriteRenderer* r = spriteRenderer.get()) r->sprite = Sprite::loadAsset(pathName + "/" + name);
}

void SpriteLanguage::UpdateAllSprites(int index) {
    World* w = World::current();
    if (!w) return;
    for (SpriteLanguage* l : w->findObjectsOfType<SpriteLanguage>(true))
        if (l->isActive) l->updateSprite(index);
}

void SpriteLanguage::awake() {
    // A renderer set in the scene wins over the one found here.
    if (!spriteRenderer) spriteRenderer = getComponent<SpriteRenderer>();
}

void SpriteLanguage::onEnable() {
    if (!sprites.empty() && isActive && isActiveAndEnabled()) updateSprite(langIndex);
}

TARVEX_COMPONENT(SpriteLanguage);

}  // namespace tarvex
