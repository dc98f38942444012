/*
 * Works out a widget's rectangle, canvas and alpha afresh on each call, so a change to a parent
 * shows up in the next query.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_layout.h"

namespace tarvex {

UiRect Graphic::screenRect() const { return screenRectOf(gameObject()); }
Canvas* Graphic::canvas() const { return Canvas::of(gameObject()); }
float Graphic::effectiveAlpha() const { return color.a * CanvasGroup::effectOn(gameObject()).alpha; }

}  // namespace tarvex
