/*
 * Shows one drill's cell of the career table as a lock, bar and medal, and starts the drill on a
 * click. Drawing and clicking both go through the same cell lookup, so a slot without a career or
 * a valid address looks locked and refuses to start. An accepted click fades the screen out and
 * hands over to a routine, which waits for the fade, stores the drill's address and then requests
 * the scene.
 */
#include "career/lev_slot.h"

#include <string>

#include "career/game_progress.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "scripting/scene_load.h"
#include "shell/screen_fade.h"
#include "shell/snd_control.h"
#include "text/console_msg.h"
#include "text/string_data_base.h"
#include "weapons/weapon_control.h"

namespace tarvex {

TARVEX_COMPONENT(Lev_Slot);

void Lev_Slot::describe(ClassInfo<Lev_Slot>& c) {
    c.field("world", &Lev_Slot::world).field("level", &Lev_Slot::level).field("minAmmo", &Lev_Slot::minAmmo)
        .field("currentScore", &Lev_Slot::currentScore).field("maxScore", &Lev_Slot::maxScore)
        .field("sceneObj", &Lev_Slot::sceneObj).field("levelTxt", &Lev_Slot::levelTxt)
        .field("locked", &Lev_Slot::locked).field("unlocked", &Lev_Slot::unlocked).field("gold", &Lev_Slot::gold)
        .field("silver", &Lev_Slot::silver).field("bronze", &Lev_Slot::bronze).field("rateSlider", &Lev_Slot::rateSlider)
        .method("refresh", &Lev_Slot::refresh).method("unlockLevel", &Lev_Slot::unlockLevel)
        .method("click", &Lev_Slot::click).method("clear", &Lev_Slot::clear);
}

namespace {
void show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->setActive(on);
}
}  // namespace

// Points straight into the live record, so a write through it changes the career. Level 0 is
// refused because that cell holds the world rating.
float* Lev_Slot::cell() const {
    GameProgress* gp = GameProgress::current;
    if (!gp || world <= 0 || level <= 0 || world >= 100 || level >= 100) return nullptr;
    return &gp->gameProgressData.worldLevelScore.at(world, level, 0);
}

// Changes only what is displayed; the table and currentScore keep their values.
void Lev_Slot::clear() {
    show(locked, true);
    if (Slider* s = rateSlider.get()) {
        s->setValueWithoutNotify(0);
        s->gameObject().setActive(false);
    }
    show(unlocked, false);
    show(gold, false);
    show(silver, false);
    show(bronze, false);
}

void Lev_Slot::refresh() {
    const float* c = cell();
    if (!c) {
        clear();
        return;
    }
    currentScore = *c;
    // The number is set before the lock test, so a locked slot shows it too.
    if (Text* t = levelTxt.get()) t->text = std::to_string(level);
    if (currentScore < 0) {
        clear();
        return;
    }
    show(locked, false);
    if (Slider* s = rateSlider.get()) {
        // A rating of 3.5 with maxScore 5 fills the bar to 0.7 and, below, selects silver rather
        // than bronze, as each band includes its lower bound.
        s->setValueWithoutNotify(maxScore > 0 ? currentScore / maxScore : 0.0f);
        s->gameObject().setActive(true);
    }
    show(unlocked, currentScore < 2);
    show(bronze, currentScore >= 2.5f && currentScore < 3.5f);
    show(silver, currentScore >= 3.5f && currentScore < 4.5f);
    show(gold, currentScore >= 4.5f);
}

void Lev_Slot::unlockLevel() {
    // Only a negative cell is raised to 0, so an existing rating is never lost.
    if (float* c = cell(); c && *c < 0) {
        *c = 0;
        refresh();
    }
}

void Lev_Slot::click() {
    const float* c = cell();
    if (!c || *c < 0 || !sceneObj.get()) {
        SndControl::PlaySndGui(5, 1);
        return;
    }
    if (!WeaponControl::CheckCurrentAmmo(minAmmo)) {
        SndControl::PlaySndGui(5, 1);
        ConsoleMsg::ShowMsg(StringDataBase::GetString(58), 1, 0);
        return;
    }
    SndControl::PlaySndGui(6, 1);
    ScreenFade::FadeOut(2, false, false);
    // Stopping the slot's earlier routines first keeps a second click during the fade from leaving
    // two starts pending.
    stopAllRoutines();
    startRoutine(startLevel());
}

Routine Lev_Slot::startLevel() {
    if (GameProgress* gp = GameProgress::current) gp->callSaveOnLevelScreen = true;
    std::string line = "Level: " + std::to_string(world) + "," + std::to_string(level) + "  Wep: ";
    if (WeaponControl* wc = WeaponControl::current) {
        const int i = wc->currentIndex;
        // An index outside the weapon list leaves the name out of the line.
        if (i >= 0 && i < static_cast<int>(wc->weaponsString.size())) line += wc->weaponsString[static_cast<size_t>(i)];
    }
    // the analytics reporter takes this line over when it exists
    Log::info(line);
    // The fade is tested again after every two frames, and nothing is loaded until it ends.
    while (ScreenFade::IsFading()) {
        co_await nextFrame();
        co_await nextFrame();
    }
    // Results saved without an explicit address go to the one stored here, so it has to be this
    // drill's before its scene runs.
    GameProgress::SetIndex(world, level, 0);
    // the load is requested before the career screens hide, since hiding them stops what they hold
    if (SceneLoad* load = sceneObj.get()) load->TriggerAction();
    GameProgress::SetScreen(false);
}

}  // namespace tarvex
