/*
 * Fills the results screen from one run and plays its closing sequence. setData stores the run and
 * lets updateGUI draw what is visible at once, while onEnable starts presentation, a routine that
 * plays the sounds, reveals the money and finally unlocks the buttons. The two meet in the active
 * state of the win and fail panels, which updateGUI sets and presentation reads. The click
 * handlers pass control on to the drill, the level selection or the level screen.
 */
#include "career/results_panel.h"

#include <string>

#include "career/drill_script.h"
#include "career/game_progress.h"
#include "career/shot_card_view.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "shell/main_control.h"
#include "shell/snd_control.h"
#include "targets/shot_history.h"
#include "targets/target_count.h"

namespace tarvex {

TARVEX_COMPONENT(ResultsPanel);

void ResultsPanel::describe(ClassInfo<ResultsPanel>& c) {
    c.field("world", &ResultsPanel::world).field("level", &ResultsPanel::level)
        .field("currentScore", &ResultsPanel::currentScore).field("currentMaxScore", &ResultsPanel::currentMaxScore)
        .field("currentMoney", &ResultsPanel::currentMoney).field("monelyLevel", &ResultsPanel::monelyLevel)
        .field("winSnd", &ResultsPanel::winSnd).field("failSnd", &ResultsPanel::failSnd)
        .field("yeahSnd", &ResultsPanel::yeahSnd).field("money1Snd", &ResultsPanel::money1Snd)
        .field("money2Snd", &ResultsPanel::money2Snd).field("money3Snd", &ResultsPanel::money3Snd)
        .field("rateSlider", &ResultsPanel::rateSlider).field("winPanel", &ResultsPanel::winPanel)
        .field("failPanel", &ResultsPanel::failPanel).field("gold", &ResultsPanel::gold)
        .field("silver", &ResultsPanel::silver).field("bronze", &ResultsPanel::bronze)
        .field("winMoney", &ResultsPanel::winMoney).field("money", &ResultsPanel::money)
        .field("homeBut", &ResultsPanel::homeBut).field("retryBut", &ResultsPanel::retryBut)
        .field("nextBut", &ResultsPanel::nextBut).field("shotCard", &ResultsPanel::shotCard)
        .method("updateGUI", &ResultsPanel::updateGUI)
        .method("clickNext", &ResultsPanel::clickNext).method("clickRetry", &ResultsPanel::clickRetry)
        .method("clickHome", &ResultsPanel::clickHome);
}

namespace {
void show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->setActive(on);
}
bool shown(const Ref<GameObject>& g) {
    const GameObject* o = g.get();
    return o && o->activeSelf();
}
float clipLength(const std::shared_ptr<AudioClip>& clip) { return clip ? clip->length() : 0.0f; }
}  // namespace

void ResultsPanel::setData(int worldIndex, int levelIndex, float score, int moneyWon, int levelMoney, float maxScore) {
    world = worldIndex;
    level = levelIndex;
    currentScore = score;
    currentMoney = moneyWon;
    monelyLevel = levelMoney;
    currentMaxScore = maxScore;
    updateGUI();
}

void ResultsPanel::updateGUI() {
    // Everything is hidden first so that no medal or banner of an earlier run stays; winMoney
    // comes back only in presentation.
    show(winPanel, false);
    show(failPanel, false);
    show(winMoney, false);
    show(gold, false);
    show(silver, false);
    show(bronze, false);
    // A full scale of 0 gives an empty bar instead of a division by zero; a rating of 4 out of 5
    // gives 0.8.
    if (Slider* s = rateSlider.get()) s->setValueWithoutNotify(currentMaxScore > 0 ? currentScore / currentMaxScore : 0.0f);
    if (currentScore < 2.5f) {
        show(failPanel, true);
    } else {
        // From 2.5 it is bronze, from 3.5 silver and from 4.5 gold; a limit belongs to the higher
        // medal, so exactly 3.5 is silver.
        show(currentScore < 3.5f ? bronze : currentScore < 4.5f ? silver : gold, true);
        show(winPanel, true);
    }
    // With no money the old text may stay, since presentation then leaves winMoney hidden.
    if (currentMoney != 0)
        if (Text* t = money.get()) t->text = "+" + std::to_string(currentMoney);
    if (ShotCardView* view = shotCard.get()) {
        // the card of the drill's own counter (the current one when the drill names none)
        const DrillScript* d = DrillScript::current;
        const TargetCount* counter = d && d->targetCount ? d->targetCount.get() : TargetCount::currentTargetCount;
        const ShotCard* card = counter ? &counter->lastShotCard() : nullptr;
        // An unfinished card or one without shot times hides the view, so the numbers of an
        // earlier drill do not remain beside this run.
        if (card && card->finished() && !card->shotTimes().empty()) {
            const bool kept = !ShotHistory::file.empty();
            view->show(*card, counter->drillName(), kept ? ShotHistory::ReadAll(ShotHistory::file) : ShotHistory::Read(), kept);
        } else {
            view->hide();
        }
    }
}

void ResultsPanel::setButtons(bool interactable) {
    for (const Ref<Button>* b : {&homeBut, &retryBut, &nextBut})
        if (Button* button = b->get()) button->interactable = interactable;
}

Routine ResultsPanel::presentation() {
    // The panels are read only after these waits, so a setData made in the meantime still decides
    // between the win and the fail sound.
    co_await nextFrame();
    co_await wait(0.25f);
    if (shown(winPanel) && winSnd) {
        SndControl::PlaySnd(winSnd, 1);
        // Shorter than the clip, so the next sound overlaps its end: a 2 s clip waits 1.4 s. The
        // fail branch waits 2.2 s for such a clip, a little past its end.
        co_await wait(0.7f * clipLength(winSnd));
        if (yeahSnd && monelyLevel > 2) {
            SndControl::PlaySnd(yeahSnd, 1);
            co_await wait(1.0f);
        }
    } else if (shown(failPanel) && failSnd) {
        SndControl::PlaySnd(failSnd, 1);
        co_await wait(1.1f * clipLength(failSnd));
    }
    if (currentMoney != 0) show(winMoney, true);
    if (shown(winMoney) && money1Snd) {
        // A missing clip falls back to the next lower one: level 3 without money3Snd plays
        // money2Snd, and without that money1Snd. If money1Snd itself is missing, none of them
        // plays.
        if (monelyLevel > 2 && money3Snd) {
            SndControl::PlaySnd(money3Snd, 1);
            co_await wait(1.0f);
        } else if (monelyLevel > 1 && money2Snd) {
            SndControl::PlaySnd(money2Snd, 1);
            co_await wait(0.75f);
        } else {
            SndControl::PlaySnd(money1Snd, 1);
            co_await wait(0.5f);
        }
    }
    // the advert controller's timed interstitial takes its turn here once it exists
    setButtons(true);
    bool nextOpen = false;
    const int next = level + 1;
    // The limits keep both indices within 0 to 99: level 98 looks up 99, while level 99 has no
    // next drill. A stored value of 0 or more means the next drill is open.
    if (GameProgress* gp = GameProgress::current; gp && world >= 0 && world < 100 && level >= 0 && next < 100)
        nextOpen = gp->gameProgressData.worldLevelScore.at(world, next, 0) >= 0;
    // Has to follow setButtons(true), which has just enabled this button along with the others.
    if (Button* b = nextBut.get()) b->interactable = nextOpen;
}

void ResultsPanel::clickNext() {
    if (DrillScript* d = DrillScript::current) {
        GameProgress::CloseResults(true);
        d->clickNext();
        return;
    }
    Log::info("ResultsPanel clicked Next!");
    GameProgress::LevelScreen(true);
}

void ResultsPanel::clickRetry() {
    GameProgress::CloseResults(true);
    MainControl::LockCursor(true);
    if (DrillScript* d = DrillScript::current) d->restartDrill();
}

void ResultsPanel::clickHome() {
    GameProgress::CloseResults(true);
    if (MainControl::current) MainControl::current->openSelectLevel();
}

bool ResultsPanel::ResultsShown() {
    const ResultsPanel* p = current;
    if (!p || !p->isActiveAndEnabled()) return false;
    const Button* home = p->homeBut.get();
    // The home button stands for the end of the sequence, because the next button may stay locked
    // after it.
    return home && home->interactable;
}

void ResultsPanel::onEnable() {
    current = this;
    // Ends a sequence still running, which could otherwise play over the new one and unlock the
    // buttons too early.
    stopAllRoutines();
    setButtons(false);
    startRoutine(presentation());
}

void ResultsPanel::onDisable() {
    stopAllRoutines();
    setButtons(false);
}

void ResultsPanel::onDestroy() {
    if (current == this) current = nullptr;
}

}  // namespace tarvex
