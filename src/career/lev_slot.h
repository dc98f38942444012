#pragma once
// A level slot of the level screen: the drill at (world, level) of the career table. A locked slot
// shows its lock; an unlocked one its best rating as a bar and a medal (bronze from 2.5, silver from
// 3.5, gold from 4.5) and, below 2, the "unlocked" marker. Clicking it checks the weapon's
// ammunition and starts the drill's scene.
#include "platform/core/class_registry.h"

namespace tarvex {

class SceneLoad;
class Slider;
class Text;

class Lev_Slot : public Component {
public:
    int world = 0, level = 0;  ///< address in the career table; 0 is an inactive slot
    int minAmmo = -1;          ///< ammunition needed to start (-k: k full magazines)
    float currentScore = -1;   ///< best rating shown
    float maxScore = 5;        ///< full scale of the bar
    Ref<SceneLoad> sceneObj;   ///< opens the drill's scene
    Ref<Text> levelTxt;        ///< shows the level number
    Ref<GameObject> locked, unlocked;
    Ref<GameObject> gold, silver, bronze;
    Ref<Slider> rateSlider;

    void refresh();
    /// Unlocks the slot's level when it is locked, then refreshes.
    void unlockLevel();
    /// Starts the drill when the slot is open and the weapon has the ammunition.
    void click();
    /// Shows the slot as locked.
    void clear();

    void onEnable() override { refresh(); }

    static void describe(ClassInfo<Lev_Slot>& c);

private:
    Routine startLevel();
    float* cell() const;
};

}  // namespace tarvex
