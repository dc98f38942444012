#include "career/lev_current.h"

#include <algorithm>

#include "career/game_progress.h"
#include "save/game_progress_data.h"

namespace tarvex {

TARVEX_COMPONENT(Lev_Current);

namespace {
constexpr int kTableSize = 100;
bool inTable(int i) { return i >= 0 && i < kTableSize; }
}  // namespace

void Lev_Current::updateRating() {
    if (GameProgress* gp = GameProgress::current) {
        if (updateRating(gp->gameProgressData)) currentScore = gp->gameProgressData.worldLevelScore.at(world, 0, 0);
    }
}

bool Lev_Current::updateRating(GameProgressData& data) const {
    if (world <= 0 || !inTable(world)) return false;
    int count = 0;
    float sum = 0;
    // only the part of the range that lies inside the table counts
    for (int l = std::max(fromLevel, 0); l <= std::min(toLevel, kTableSize - 1); ++l) {
        ++count;
        float r = data.worldLevelScore.at(world, l, 0);
        if (r > 0) sum += r;
    }
    data.worldLevelScore.at(world, 0, 0) = count > 0 ? sum / static_cast<float>(count) : -1.0f;
    return true;
}

bool Lev_Current::checkAllLevelsUnlocked() const {
    return GameProgress::current && checkAllLevelsUnlocked(GameProgress::current->gameProgressData);
}

bool Lev_Current::checkAllLevelsUnlocked(const GameProgressData& data) const {
    if (world <= 0 || !inTable(world)) return false;
    if (toLevel < fromLevel) return true;
    for (int l = std::max(fromLevel, 0); l <= std::min(toLevel, kTableSize - 1); ++l)
        if (!(data.worldLevelScore.at(world, l, 0) > 0)) return false;
    return true;
}

}  // namespace tarvex
