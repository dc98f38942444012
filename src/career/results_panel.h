#pragma once
// The content of the results screen: the run's rating as a bar, a win or fail banner, the medal and
// the money won, and beside them the shot card of the drill's lane. When enabled it plays its sounds in sequence and only then makes the home, retry
// and next buttons usable (Escape on the results screen waits for the same moment).
#include <memory>

#include "platform/core/class_registry.h"

namespace tarvex {

class AudioClip;
class Button;
class ShotCardView;
class Slider;
class Text;

class ResultsPanel : public Component {
public:
    static inline ResultsPanel* current = nullptr;  ///< the panel enabled last

    int world = 0, level = 0;  ///< the drill shown
    float currentScore = 0;     ///< rating of the run
    float currentMaxScore = 5;  ///< full scale of the bar
    int currentMoney = 0;       ///< money won
    int monelyLevel = 0;        ///< money level 0 to 3 of the run
    std::shared_ptr<AudioClip> winSnd, failSnd, yeahSnd, money1Snd, money2Snd, money3Snd;
    Ref<Slider> rateSlider;
    Ref<GameObject> winPanel, failPanel;
    Ref<GameObject> gold, silver, bronze;
    Ref<GameObject> winMoney;  ///< the money-won display
    Ref<Text> money;
    Ref<Button> homeBut, retryBut, nextBut;
    Ref<ShotCardView> shotCard;  ///< the card of the drill's lane, beside the results

    /// Stores the run and redraws.
    void setData(int worldIndex, int levelIndex, float score, int moneyWon, int levelMoney, float maxScore);
    /// Banner, medal, bar and money text from the stored run, and the shot card of the drill that
    /// ended (with its history), or none.
    void updateGUI();
    void clickNext();
    void clickRetry();
    /// Back to the level selection: closes the results and reopens the scene.
    void clickHome();
    /// The current panel exists, is active, and its buttons are ready.
    static bool ResultsShown();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(ClassInfo<ResultsPanel>& c);

private:
    Routine presentation();
    void setButtons(bool interactable);
};

}  // namespace tarvex
