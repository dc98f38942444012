/*
 * Applies the component macro to VectorGraphic, whose shape methods are inline.
 */
#include "platform/ui/vector_graphic.h"

namespace tarvex {

TARVEX_COMPONENT(VectorGraphic);

}  // namespace tarvex
