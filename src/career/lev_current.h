#pragma once
// A world panel of the level screen: its world, level range and the world rating kept in the career
// table ([world][0][0]). The panel is locked until the world has a rating or its unlock conditions
// (minimum ratings of other worlds) are met; an unlocked panel shows its rating as a bar.
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

struct GameProgressData;
class Lev_Slot;
class Slider;

class Lev_Current : public Component {
public:
    int world = 0;        ///< world number; 0 is an inactive panel
    int fromLevel = 1;    ///< first level of the world
    int toLevel = 99;     ///< last level of the world
    Ref<Lev_Slot> firstLev_Slot;  ///< slot unlocked when the conditions are met
    bool isLocked = true;
    float currentScore = -1;  ///< world rating last computed
    float maxScore = 5;       ///< full scale of the rating bar
    bool requireConditions = true;
    std::vector<int> requiredWorlds;     ///< worlds whose ratings are required
    std::vector<float> requiredRatings;  ///< minimum rating per required world, in the same order
    Ref<Slider> rateSlider;
    Ref<GameObject> locked;  ///< lock overlay

    /// Lock and bar from the live career: a world never rated (exactly -1) asks its conditions.
    void refresh();
    /// 0 when the conditions unlock the world (then `firstLev_Slot` is unlocked), -1 otherwise.
    int checkConditions();
    /// Recomputes the world rating into the live career: the sum of the positive ratings of the
    /// range's levels over the number of those levels (−1 when the range holds none).
    void updateRating();
    /// The same on a given record; true when it stored something.
    bool updateRating(GameProgressData& data) const;
    /// Every level of the range has a rating above 0 (true for an empty range; false without the
    /// career or for world 0).
    bool checkAllLevelsUnlocked() const;
    bool checkAllLevelsUnlocked(const GameProgressData& data) const;

    void onEnable() override { refresh(); }

    static void describe(ClassInfo<Lev_Current>& c);
};

}  // namespace tarvex
