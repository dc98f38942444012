#pragma once
// Swaps the sprite of a world sprite renderer by language, loading it by path at run time.
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/ui/sprite_renderer.h"

namespace tarvex {

class SpriteLanguage : public Component {
public:
    bool isActive = false;  ///< takes part in the language switches
    int langIndex = -1;     ///< language shown when enabled; -1 the current one
    Ref<SpriteRenderer> spriteRenderer;  ///< the one on the same object when not set
    std::string pathName;                ///< folder under assets/ holding the sprites
    std::vector<std::string> sprites;    ///< file names, index = language

    /// Loads `pathName`/name of language `index` (-1 the current language; out of range: language
    /// 0) into the renderer; a name that loads no sprite clears it.
    void updateSprite(int index);
    /// `updateSprite(index)` on every one in the loaded scenes, inactive ones included, whose `isActive` is set.
    static void UpdateAllSprites(int index);

    void awake() override;
    void onEnable() override;

    static void describe(ClassInfo<SpriteLanguage>& c) {
        c.field("isActive", &SpriteLanguage::isActive).field("langIndex", &SpriteLanguage::langIndex)
            .field("spriteRenderer", &SpriteLanguage::spriteRenderer).field("pathName", &SpriteLanguage::pathName)
            .field("sprites", &SpriteLanguage::sprites).method("updateSprite", &SpriteLanguage::updateSprite);
    }
};

}  // namespace tarvex
