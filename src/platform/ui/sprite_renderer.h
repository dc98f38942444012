#pragma once
// A flat sprite placed in the world (signs, labels on boards), drawn by the renderer at its
// object's transform, one world unit per `pixelsPerUnit` pixels of the sprite.
#include <memory>

#include "platform/core/class_registry.h"
#include "platform/ui/sprite.h"

namespace tarvex {

class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;  ///< null: nothing is drawn
    Color color;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    float pixelsPerUnit = 100;

    static void describe(ClassInfo<SpriteRenderer>& c) {
        c.field("sprite", &SpriteRenderer::sprite).field("color", &SpriteRenderer::color)
            .field("flipX", &SpriteRenderer::flipX).field("flipY", &SpriteRenderer::flipY)
            .field("sortingOrder", &SpriteRenderer::sortingOrder).field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
    }
};

}  // namespace tarvex
