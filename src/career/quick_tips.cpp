/*
 * Steps through a series of picture cards on one object that outlives scene changes, and stores
 * the position in the settings. Activating the object is what advances the series: Show prepares
 * currentIndex and triggers onEnable, which counts up, handles the end of the series and hands
 * over to showCard. ShowNext and ShowPrev leaf through the cards without storing the position.
 * awake must have run first, since the static calls work on the instance it puts in current.
 */
#include "career/quick_tips.h"

#include "platform/core/game_object.h"
#include "platform/core/settings_store.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "scripting/pending_calls.h"
#include "shell/snd_control.h"

namespace tarvex {

TARVEX_COMPONENT(QuickTips);

void QuickTips::describe(ClassInfo<QuickTips>& c) {
    c.field("canvas", &QuickTips::canvas).field("tipImg", &QuickTips::tipImg).field("cycleOnce", &QuickTips::cycleOnce)
        .field("cycleTwice", &QuickTips::cycleTwice).field("currentIndex", &QuickTips::currentIndex)
        .field("tips", &QuickTips::tips).field("firstTime", &QuickTips::firstTime);
}

Canvas* QuickTips::ownCanvas() {
    if (Canvas* c = canvas.get()) return c;
    return gameObject().getComponent<Canvas>();
}

void QuickTips::storeIndex(int v) {
    world().settings().setInt(kTipIndexKey, v);
    world().settings().save();
}

void QuickTips::showCard(int index, bool store) {
    // Card 0, an index past the end or an empty slot puts the viewer away and leaves the stored
    // index untouched.
    if (index <= 0 || index >= static_cast<int>(tips.size()) || !tips[static_cast<size_t>(index)]) {
        gameObject().setActive(false);
        return;
    }
    currentIndex = index;
    if (Image* img = tipImg.get()) img->sprite = tips[static_cast<size_t>(index)];
    if (store) storeIndex(currentIndex);
    SndControl::PlaySndGui(0, 1);
    if (Canvas* c = ownCanvas()) c->setEnabled(true);
}

void QuickTips::Show(int index) {
    QuickTips* q = current;
    // tips switched off stay off: a request for a given card does not turn them back on
    if (!q || q->currentIndex == -1) return;
    // onEnable counts up before it shows, so the index is set one lower: Show(3) sets 2 here and
    // card 3 appears.
    if (index != -1) q->currentIndex = index - 1;
    // Activating an already active object would not run onEnable again, so it is called directly.
    if (q->gameObject().activeSelf()) q->onEnable();
    else q->gameObject().setActive(true);
}

void QuickTips::Hide() {
    QuickTips* q = current;
    if (!q) return;
    if (Canvas* c = q->ownCanvas()) c->setEnabled(false);
    q->gameObject().setActive(false);
}

void QuickTips::ShowNext() {
    QuickTips* q = current;
    if (!q || q->tips.size() < 2) return;
    int n = q->currentIndex + 1;
    // Wraps past card 0: with 5 entries card 4 is followed by 1, and ShowPrev goes from 1 back to
    // 4.
    if (n >= static_cast<int>(q->tips.size())) n = 1;
    q->showCard(n, false);
}

void QuickTips::ShowPrev() {
    QuickTips* q = current;
    if (!q || q->tips.size() < 2) return;
    int n = q->currentIndex - 1;
    if (n < 1) n = static_cast<int>(q->tips.size()) - 1;
    q->showCard(n, false);
}

bool QuickTips::EscClose() {
    QuickTips* q = current;
    if (!q) return false;
    const Canvas* c = q->ownCanvas();
    if (!c || !c->enabled() || !q->gameObject().activeInHierarchy()) return false;
    SndControl::PlaySndGui(0, 1);
    Hide();
    return true;
}

void QuickTips::ResetCount() {
    if (QuickTips* q = current) {
        // Shows nothing itself; the next Show(-1) counts from 0 to card 1.
        q->currentIndex = 0;
        q->storeIndex(0);
    }
}

void QuickTips::Disable() {
    if (QuickTips* q = current) {
        q->currentIndex = -1;
        q->storeIndex(-1);
        Hide();
    }
}

bool QuickTips::CheckActive() { return current && current->currentIndex >= 0; }
bool QuickTips::CheckIsShowing() { return current && current->gameObject().activeInHierarchy(); }

void QuickTips::awake() {
    // A second viewer removes its own object and leaves the first one registered.
    if (current && current != this) {
        world().destroy(&gameObject());
        return;
    }
    world().dontDestroyOnLoad(&gameObject());
    current = this;
    TipCalls::resetCount = &QuickTips::ResetCount;
    TipCalls::disable = &QuickTips::Disable;
    TipCalls::checkActive = &QuickTips::CheckActive;
    if (Canvas* c = ownCanvas()) c->setEnabled(false);
    SettingsStore& s = world().settings();
    // A stored -1 is loaded like any other value, so tips that were switched off stay off.
    if (s.hasKey(kTipIndexKey)) {
        currentIndex = s.getInt(kTipIndexKey, 0);
    } else {
        currentIndex = 0;
        storeIndex(0);
    }
    firstTime = false;
    gameObject().setActive(false);
}

void QuickTips::onEnable() {
    if (firstTime || current != this) return;
    if (tips.empty()) return;
    if (currentIndex == -1) {
        gameObject().setActive(false);
        return;
    }
    ++currentIndex;
    if (currentIndex >= static_cast<int>(tips.size())) {
        // With 5 entries, counting up from 4 gives 5, the end. By default the first pass restarts
        // at 1 and sets cycleOnce, so the second pass ends here with -1.
        if (cycleOnce) {
            currentIndex = -1;
            storeIndex(-1);
            Hide();
            return;
        }
        currentIndex = 1;
        if (cycleTwice) cycleOnce = true;
    }
    showCard(currentIndex, true);
}

void QuickTips::onDestroy() {
    // The duplicate destroyed in awake must not clear the hooks of the live viewer.
    if (current != this) return;
    current = nullptr;
    TipCalls::resetCount = nullptr;
    TipCalls::disable = nullptr;
    TipCalls::checkActive = nullptr;
}

}  // namespace tarvex
