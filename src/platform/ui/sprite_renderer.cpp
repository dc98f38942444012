/*
 * Registers the sprite component; its data and field list are in the header.
 */
#include "platform/ui/sprite_renderer.h"

namespace tarvex {

TARVEX_COMPONENT(SpriteRenderer);

}  // namespace tarvex
