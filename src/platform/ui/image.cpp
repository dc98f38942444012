#include "platform/ui/image.h"

namespace tarvex {

TARVEX_COMPONENT(Image);

}  // namespace tarvex
