#include "player/player_fps.h"

namespace tarvex {

TARVEX_COMPONENT(PlayerFPS);

}  // namespace tarvex
