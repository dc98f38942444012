#pragma once
// A world panel of the level screen: its world, level range and the world rating kept in the career
// table ([world][0][0]). The panel's drawing (lock overlay, rating bar, unlock conditions) comes with
// the level screens.
#include "platform/core/class_registry.h"

namespace tarvex {

struct GameProgressData;

class Lev_Current : public Component {
public:
    int world = 0;        ///< world number; 0 is an inactive panel
    int fromLevel = 1;    ///< first level of the world
    int toLevel = 99;     ///< last level of the world
    float currentScore = -1;  ///< world rating last computed
    float maxScore = 5;       ///< full scale of the rating bar

    /// Recomputes the world rating into the live career: the sum of the positive ratings of the
    /// range's levels over the number of those levels (−1 when the range holds none).
    void updateRating();
    /// The same on a given record; true when it stored something.
    bool updateRating(GameProgressData& data) const;
    /// Every level of the range has a rating above 0 (true for an empty range; false without the
    /// career or for world 0).
    bool checkAllLevelsUnlocked() const;
    bool checkAllLevelsUnlocked(const GameProgressData& data) const;

    static void describe(ClassInfo<Lev_Current>& c) {
        c.field("world", &Lev_Current::world).field("fromLevel", &Lev_Current::fromLevel)
            .field("toLevel", &Lev_Current::toLevel).field("currentScore", &Lev_Current::currentScore)
            .field("maxScore", &Lev_Current::maxScore).method("updateRating", static_cast<void (Lev_Current::*)()>(&Lev_Current::updateRating));
    }
};

}  // namespace tarvex
