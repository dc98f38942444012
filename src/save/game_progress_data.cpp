/*
 * Fills the career table with -1 first, then overwrites five entries with 0 to open them.
 */
#include "save/game_progress_data.h"

#include <algorithm>

namespace tarvex {

WorldLevelScore GameProgressData::defaultWorldLevelScore() {
    WorldLevelScore t;
    std::fill(t.values.begin(), t.values.end(), -1.0f);
    for (int w = 1; w <= 5; ++w) t.at(w, 1, 0) = 0.0f;
    return t;
}

}  // namespace tarvex
