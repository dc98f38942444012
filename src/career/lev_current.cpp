/*
 * Keeps a world panel's lock, bar and rating in step with the live career table. A refresh reads
 * the stored world rating, falls back on the unlock conditions when it is exactly -1, then sets
 * the overlay and the bar. Recomputing goes the other way and averages the level ratings into
 * [world][0][0], where a later refresh finds the result. Table reads and writes come after a range
 * check on the world number.
 */
#include "career/lev_current.h"

#include <algorithm>

#include "career/game_progress.h"
#include "career/lev_slot.h"
#include "platform/core/game_object.h"
#include "platform/ui/slider.h"
#include "save/game_progress_data.h"

namespace tarvex {

TARVEX_COMPONENT(Lev_Current);

namespace {
constexpr int kTableSize = 100;
bool inTable(int i) { return i >= 0 && i < kTableSize; }
}  // namespace

void Lev_Current::describe(ClassInfo<Lev_Current>& c) {
    // The cast picks the updateRating without arguments, since the bare name is ambiguous between
    // the two overloads.
    c.field("world", &Lev_Current::world).field("fromLevel", &Lev_Current::fromLevel)
        .field("toLevel", &Lev_Current::toLevel).field("firstLev_Slot", &Lev_Current::firstLev_Slot)
        .field("isLocked", &Lev_Current::isLocked).field("currentScore", &Lev_Current::currentScore)
        .field("maxScore", &Lev_Current::maxScore).field("requireConditions", &Lev_Current::requireConditions)
        .field("requiredWorlds", &Lev_Current::requiredWorlds).field("requiredRatings", &Lev_Current::requiredRatings)
        .field("rateSlider", &Lev_Current::rateSlider).field("locked", &Lev_Current::locked)
        .method("refresh", &Lev_Current::refresh)
        .method("updateRating", static_cast<void (Lev_Current::*)()>(&Lev_Current::updateRating));
}

void Lev_Current::refresh() {
    GameProgress* gp = GameProgress::current;
    if (!gp || world <= 0 || !inTable(world)) return;
    // The answer of the conditions stays in the panel and is not written to the table, so they are
    // asked again on each refresh while the table holds -1.
    currentScore = gp->gameProgressData.worldLevelScore.at(world, 0, 0);
    // only a world never rated asks its conditions; a rated one is open for good
    if (currentScore == -1.0f) currentScore = static_cast<float>(checkConditions());
    const bool open = currentScore >= 0;
    isLocked = !open;
    if (GameObject* l = locked.get()) l->setActive(!open);
    if (Slider* s = rateSlider.get()) {
        if (open) s->setValueWithoutNotify(maxScore > 0 ? currentScore / maxScore : 0.0f);
        s->gameObject().setActive(open);
    }
}

int Lev_Current::checkConditions() {
    if (!requireConditions || requiredWorlds.empty() || requiredRatings.empty()) return 0;
    GameProgress* gp = GameProgress::current;
    if (!gp) return -1;
    // a world listed without a rating of its own, or outside the table, is a condition not met
    size_t met = 0;
    for (size_t i = 0; i < requiredWorlds.size(); ++i) {
        const int w = requiredWorlds[i];
        // With two worlds required but one rating listed, met reaches 1 at most, below 2, and the
        // panel stays locked.
        if (i < requiredRatings.size() && inTable(w) && gp->gameProgressData.worldLevelScore.at(w, 0, 0) >= requiredRatings[i])
            ++met;
    }
    if (met < requiredWorlds.size()) return -1;
    // unlockLevel changes only a negative cell, so repeating this on later refreshes keeps a
    // rating already earned.
    if (Lev_Slot* slot = firstLev_Slot.get()) slot->unlockLevel();
    return 0;
}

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
        // Locked and unrated levels add nothing to the sum but still count in the divisor: levels
        // rated 4, 3, 0 and -1 give 7 / 4 = 1.75.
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
    // An open but unrated level holds 0 and makes the answer false.
    for (int l = std::max(fromLevel, 0); l <= std::min(toLevel, kTableSize - 1); ++l)
        if (!(data.worldLevelScore.at(world, l, 0) > 0)) return false;
    return true;
}

}  // namespace tarvex
