/*
 * Keeps the career record, money and a table of ratings, and switches the canvases that present
 * it. Static calls forward to the single `current` instance and do nothing without one. A result
 * arrives through setIndex and saveIndexData, which adds the money, keeps the better rating, opens
 * the next level and then refreshes panels, achievements and texts, in that order because the
 * later steps read the table. In the table a negative rating means locked, and cell (world, 0, 0)
 * is read as the rating of the whole world. The level, weapons and inspection screens share
 * applyAnyScreen, which remembers the one opened last.
 */
#include "career/game_progress.h"

// Index: registration · static operations · recording and the table · achievements and rewards ·
// version upgrade · menu canvases and results · life cycle.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "adventure/inv_control.h"
#include "career/lev_current.h"
#include "career/results_panel.h"
#include "career/steam_control.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "save/save_game_control.h"
#include "save/weapon_save_data.h"
#include "shell/main_control.h"
#include "shell/snd_control.h"
#include "text/console_msg.h"
#include "text/string_data_base.h"
#include "weapons/weapon_control.h"

namespace tarvex {

TARVEX_COMPONENT(GameProgress);

namespace {
// The same bound is applied to the world, level and score index.
constexpr int kTableSize = 100;
constexpr int kCurrentVersion = GameProgressData::kCurrentVersion;
// The worlds that achievements, debug fills and unlockAll go through; other rows of the table are
// left alone by them.
constexpr int kFirstWorld = 1, kLastWorld = 5;

bool inTable(int i) { return i >= 0 && i < kTableSize; }

// The sum is formed in 64 bits and then limited: 2147483600 + 100 gives 2147483647 instead of
// wrapping to a negative balance. Negative totals are allowed.
int addSaturated(int a, int b) {
    std::int64_t s = static_cast<std::int64_t>(a) + b;
    s = std::clamp<std::int64_t>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return static_cast<int>(s);
}

// Object and canvas are switched together, because canvasShown asks for both.
void showCanvas(const Ref<Canvas>& canvas, bool shown) {
    Canvas* c = canvas.get();
    if (!c) return;
    c->gameObject().setActive(shown);
    c->setEnabled(shown);
}

bool canvasShown(const Ref<Canvas>& canvas) {
    const Canvas* c = canvas.get();
    // activeInHierarchy makes a canvas under a switched-off parent count as hidden.
    return c && c->enabled() && c->gameObject().activeInHierarchy();
}
}  // namespace

// The key "gameProgressData" is bound to initialRecord, not to the live record; awake copies the
// version and money from it. Several method keys differ from the function behind them, and all
// keys must keep their spelling because scene data and named calls use them.
void GameProgress::describe(ClassInfo<GameProgress>& c) {
    c.field("dontDestroy", &GameProgress::dontDestroy).field("enableAtStart", &GameProgress::enableAtStart)
        .field("autoSave", &GameProgress::autoSave).field("useAchievements", &GameProgress::useAchievements)
        .field("useScoreBoard", &GameProgress::useScoreBoard).field("minRating", &GameProgress::minRating)
        .field("worldIndex", &GameProgress::worldIndex).field("levelIndex", &GameProgress::levelIndex)
        .field("scoreIndex", &GameProgress::scoreIndex).field("value", &GameProgress::value)
        .field("winMoney", &GameProgress::winMoney).field("moneyLevel", &GameProgress::moneyLevel)
        .field("rewardValue", &GameProgress::rewardValue).field("rewardSnd", &GameProgress::rewardSnd)
        .field("unlockAllLevels", &GameProgress::unlockAllLevels).field("debugProgress", &GameProgress::debugProgress)
        .field("levelCanvas", &GameProgress::levelCanvas).field("weaponsCanvas", &GameProgress::weaponsCanvas)
        .field("inspectCanvas", &GameProgress::inspectCanvas).field("resultsCanvas", &GameProgress::resultsCanvas)
        .field("moneyTxt", &GameProgress::moneyTxt).field("lev_Currents", &GameProgress::lev_Currents).field("resultsPanel", &GameProgress::resultsPanel)
        .field("gameProgressData", &GameProgress::initialRecord)
        .field("currentCanvas", &GameProgress::currentCanvas).field("lastCanvas", &GameProgress::lastCanvas)
        .method("hoverSnd", &GameProgress::hoverSnd).method("clickSnd", &GameProgress::clickSnd)
        .method("effectSnd", &GameProgress::effectSnd).method("setScreen", &GameProgress::setScreen)
        .method("levelScreen", &GameProgress::levelScreen).method("weaponScreen", &GameProgress::weaponScreen)
        .method("inspectScreen", &GameProgress::inspectScreen).method("disableScreen", &GameProgress::disableScreen)
        .method("backScreen", &GameProgress::backScreen)
        .method("giveReward", &GameProgress::giveReward).method("restart", &GameProgress::restart)
        .method("updateWorlsdRating", &GameProgress::updateWorlsdRating)
        .method("checkAchievements", &GameProgress::checkAchievements)
        .method("debugProgressContext", &GameProgress::fillDebugProgress)
        .method("debugMaxProgress", &GameProgress::fillMaxProgress)
        .method("debugUnlockAllLevels", &GameProgress::unlockAll)
        .method("debugGiveMoney", &GameProgress::debugGiveMoney)
        .method("debugUpdateAllRatings", &GameProgress::recomputeAllRatings);
}

// ---- static operations --------------------------------------------------------------------------

void GameProgress::SetIndex(int world, int level, int score) {
    if (current) current->setIndex(world, level, score);
}
void GameProgress::SaveIndexData(float scoreValue, int addMoney) {
    // Relies on an earlier setIndex for the address, and never replaces a better rating.
    if (current) current->saveIndexData(current->worldIndex, current->levelIndex, current->scoreIndex, scoreValue, addMoney, false);
}
void GameProgress::SaveIndexData(int world, int level, int score, float scoreValue, int addMoney, bool overwrite) {
    if (current) current->saveIndexData(world, level, score, scoreValue, addMoney, overwrite);
}
void GameProgress::ShowResults(int worldIndex, int levelIndex, float score, int money, int levelMoney, float maxScore) {
    if (current) current->showResults(worldIndex, levelIndex, score, money, levelMoney, maxScore);
}
// Shows the last address again. The rating is the stored best one, not necessarily the last run's,
// while the money is that of the last record.
void GameProgress::ShowResults() {
    if (!current) return;
    GameProgress& g = *current;
    float rating = 5;
    if (inTable(g.worldIndex) && inTable(g.levelIndex) && inTable(g.scoreIndex))
        rating = g.gameProgressData.worldLevelScore.at(g.worldIndex, g.levelIndex, g.scoreIndex);
    else
        Log::warn("Level não existe! Usando Score de testes 5");
    g.showResults(g.worldIndex, g.levelIndex, rating, g.winMoney, g.moneyLevel, 5);
}
void GameProgress::CloseResults(bool changeGameMode) {
    if (current) current->closeResults(changeGameMode);
}
void GameProgress::SetScreen(bool active) {
    if (current) current->applySetScreen(active);
}
void GameProgress::LevelScreen(bool active) {
    if (current) current->applyLevelScreen(active);
}
void GameProgress::WeaponScreen(bool active) {
    if (current) current->applyWeaponScreen(active);
}
void GameProgress::InspectScreen(bool active) {
    if (current) current->applyInspectScreen(active);
}
void GameProgress::DisableScreen() { SetScreen(false); }
// The screen that comes back is the one in currentCanvas, since hiding does not change it.
void GameProgress::ToogleScreen() { SetScreen(!isVisible); }

// Steps back one screen and returns true when it used the request: inspection goes to weapons,
// weapons to the levels or to nothing. An open level screen is not handled and gives false.
bool GameProgress::EscScreen() {
    if (!current) return false;
    GameProgress& g = *current;
    if (canvasShown(g.inspectCanvas)) {
        SndControl::PlaySndGui(6, 1);
        // currentCanvas is normally 3 here, so applyAnyScreen keeps weaponsFromLevels_ and the
        // next step back still knows its way.
        g.applyWeaponScreen(true);
        return true;
    }
    if (canvasShown(g.weaponsCanvas)) {
        SndControl::PlaySndGui(6, 1);
        // the list returns where it was opened from: the level screen, or the scene's own screen
        if (g.levelCanvas.get() && g.weaponsFromLevels_) g.applyLevelScreen(true);
        else g.applySetScreen(false);
        return true;
    }
    return false;
}

bool GameProgress::HasLevelScreen() { return current && current->levelCanvas.get(); }

void GameProgress::backScreen() { EscScreen(); }

bool GameProgress::EscResults() {
    if (!current || !canvasShown(current->resultsCanvas)) return false;
    // a results screen without its panel has no presentation to wait for
    return !current->resultsPanel.get() || ResultsPanel::ResultsShown();
}

void GameProgress::UpdateGUI() {
    if (current) current->updateGUI();
}
void GameProgress::Restart() {
    if (current) current->restart();
}

// ---- recording and the table --------------------------------------------------------------------

void GameProgress::setIndex(int world, int level, int score) {
    worldIndex = world;
    levelIndex = level;
    scoreIndex = score;
    // Clearing these keeps ShowResults from presenting the money of an earlier drill. The address
    // itself is not checked until it is used.
    value = 0;
    winMoney = 0;
}

void GameProgress::saveIndexData(int world, int level, int score, float scoreValue, int addMoney, bool overwrite) {
    // Infinity is caught as well as NaN. With overwrite set, either would otherwise go straight
    // into the table.
    if (!std::isfinite(scoreValue)) {
        Log::warn("GameProgress: a rating that is not a number was recorded as 0");
        scoreValue = 0;
    }
    worldIndex = world;
    levelIndex = level;
    scoreIndex = score;
    value = scoreValue;
    winMoney = addMoney;
    // Paid before the address and the rating are looked at, so a run worse than the stored one
    // still earns its money.
    gameProgressData.money = addSaturated(gameProgressData.money, addMoney);
    if (inTable(world) && inTable(level) && inTable(score)) {
        float& stored = gameProgressData.worldLevelScore.at(world, level, score);
        // A locked cell is negative, so even a rating of 0 beats it and opens the level.
        if (overwrite || scoreValue > stored) {
            stored = scoreValue;
            // The next level depends on minRating and is looked at only when the stored rating was
            // replaced.
            if (value >= minRating) unlockNextLevel(world, level);
            updateWorlsdRating(world);
        }
    } else {
        Log::warn("GameProgress: level " + std::to_string(world) + "," + std::to_string(level) + "," +
                  std::to_string(score) + " is outside the career table; only the money was kept");
    }
    if (useAchievements) checkAchievements();
    // The score board gets the total money, not a rating.
    if (useScoreBoard) SteamControl::SetScore(gameProgressData.money);
    updateGUI();
}

void GameProgress::unlockNextLevel(int w, int l) {
    // Level 99 has no successor. Passing level 2 opens cell (w, 3, 0), and a rating already there
    // is kept.
    if (!inTable(w) || l + 1 >= kTableSize || l + 1 < 0) return;
    float& next = gameProgressData.worldLevelScore.at(w, l + 1, 0);
    if (next < 0) next = 0;
}

void GameProgress::updateWorlsdRating(int indexWorld) {
    for (const Ref<Lev_Current>& ref : lev_Currents) {
        Lev_Current* panel = ref.get();
        if (!panel) continue;
        // -1 refreshes the panels of all worlds.
        if (indexWorld == -1 || panel->world == indexWorld) {
            panel->updateRating(gameProgressData);
            // Read after updateRating, so that the panel shows the world rating as it stands once
            // the refresh is done.
            if (inTable(panel->world)) panel->currentScore = gameProgressData.worldLevelScore.at(panel->world, 0, 0);
        }
    }
}

// ---- achievements and rewards -------------------------------------------------------------------

std::vector<std::string> GameProgress::achievementsEarned() const {
    // Level 0, score 0 of a world holds its overall rating.
    auto R = [&](int w) { return gameProgressData.worldLevelScore.at(w, 0, 0); };
    // The negated test makes a NaN rating fail instead of pass.
    auto all = [&](int from, int to, float min) {
        for (int w = from; w <= to; ++w)
            if (!(R(w) >= min)) return false;
        return true;
    };
    std::vector<std::string> out;
    // Indexed by world - 1, so there must be one name for each world from kFirstWorld to
    // kLastWorld.
    static const char* const kSingle[] = {"Indoor_1", "Plates_1", "Targets_1", "Outdoor_1", "Desert_1"};
    for (int w = kFirstWorld; w <= kLastWorld; ++w)
        if (R(w) >= 4) out.emplace_back(kSingle[w - 1]);
    // The ranges widen and the minimum rises: 2.5 in worlds 1 to 4 with world 5 at 0 earns
    // "Soldier" and "SF" but not "Veteran".
    if (all(1, 3, 1)) out.emplace_back("Soldier");
    if (all(1, 4, 2)) out.emplace_back("SF");
    if (all(1, 5, 3)) out.emplace_back("Veteran");
    if (all(1, 5, 4.5f)) out.emplace_back("MIB");
    // every level of the five world panels rated; without five panels there is nothing to judge
    bool skull = lev_Currents.size() >= 5;
    // Only the first five panels are judged; the first missing or incomplete one ends the loop.
    for (size_t i = 0; skull && i < 5; ++i) {
        const Lev_Current* panel = lev_Currents[i].get();
        skull = panel && panel->checkAllLevelsUnlocked(gameProgressData);
    }
    if (skull) out.emplace_back("Skull");
    return out;
}

void GameProgress::checkAchievements() {
    // The list is worked out anew each time, so achievements already reported are sent again.
    for (const std::string& name : achievementsEarned()) SteamControl::SetAchievement(name);
}

void GameProgress::giveReward() {
    gameProgressData.money = addSaturated(gameProgressData.money, rewardValue);
    std::string n = std::to_string(rewardValue);
    std::string text;
    // Languages other than 1 and 2 get the English text.
    switch (StringDataBase::CurrentLanguage()) {
        case 1: text = "Você ganhou " + n + " Moedas\npelo anúncio!"; break;
        case 2: text = "Вы получили " + n + " монет\nза рекламу!"; break;
        default: text = "You won " + n + " Coins for the Ad!"; break;
    }
    ConsoleMsg::ShowMsg(text, 1, 30, false, false);
    if (rewardSnd) SndControl::PlaySnd(rewardSnd, 1);
    updateGUI();
}

void GameProgress::giveMoney(int coins) {
    // Same steps as giveReward but with a given amount and no message.
    gameProgressData.money = addSaturated(gameProgressData.money, coins);
    if (rewardSnd) SndControl::PlaySnd(rewardSnd, 1);
    updateGUI();
}

void GameProgress::fillDebugProgress() {
    // Money is added to the balance, while the ratings of the five worlds are overwritten, level 0
    // included; the panels are refreshed afterwards.
    gameProgressData.money = addSaturated(gameProgressData.money, 100000);
    for (int w = kFirstWorld; w <= kLastWorld; ++w)
        for (int l = 0; l < kTableSize; ++l) gameProgressData.worldLevelScore.at(w, l, 0) = Random::range(0.0f, 5.0f);
    updateWorlsdRating(-1);
}

void GameProgress::fillMaxProgress() {
    gameProgressData.money = addSaturated(gameProgressData.money, 100000);
    for (int w = kFirstWorld; w <= kLastWorld; ++w)
        for (int l = 0; l < kTableSize; ++l) gameProgressData.worldLevelScore.at(w, l, 0) = 5;
    updateWorlsdRating(-1);
}

void GameProgress::unlockAll() {
    for (int w = kFirstWorld; w <= kLastWorld; ++w)
        for (int l = 0; l < kTableSize; ++l) {
            // Unlike the two fills above, this only lifts locked cells to 0 and keeps ratings
            // already earned.
            float& v = gameProgressData.worldLevelScore.at(w, l, 0);
            if (v < 0) v = 0;
        }
    updateWorlsdRating(-1);
}

// ---- version upgrade ----------------------------------------------------------------------------

void GameProgress::updateVersion(GameProgressData* savedGPD, const WeaponSaveData* savedWSD) {
    // An up-to-date record is left entirely alone; otherwise the item is removed even from records
    // the next check turns away.
    if (gameProgressData.version == kCurrentVersion) return;
    InvControl::RemoveItem(100);  // an item older records hold that is no longer given
    if (gameProgressData.version > 16) return;  // a newer record than the upgrade knows: left as it is
    {
        if (WeaponControl* wc = WeaponControl::current) {
            // Ammunition starts from the defaults and the saved counts are laid over it. With 40
            // saved entries and 50 weapons, weapons 40 to 49 keep their defaults.
            wc->ammo = wc->_ammo;
            wc->ammoTotal = wc->_ammoTotal;
            if (savedWSD && savedWSD->ammo && savedWSD->ammoTotal) {
                const std::vector<int>& sa = *savedWSD->ammo;
                const std::vector<int>& st = *savedWSD->ammoTotal;
                const size_t n = std::min(sa.size(), st.size());
                for (size_t i = 0; i < n; ++i) {
                    // Each list is tested on its own because the two may differ in length.
                    if (i < wc->ammo.size()) wc->ammo[i] = sa[i];
                    if (i < wc->ammoTotal.size()) wc->ammoTotal[i] = st[i];
                }
            }
            // This weapon gets its default counts back whatever was saved, so it has to come after
            // the copy.
            constexpr size_t kResetWeapon = 48;
            if (kResetWeapon < wc->ammo.size() && kResetWeapon < wc->_ammo.size()) wc->ammo[kResetWeapon] = wc->_ammo[kResetWeapon];
            if (kResetWeapon < wc->ammoTotal.size() && kResetWeapon < wc->_ammoTotal.size())
                wc->ammoTotal[kResetWeapon] = wc->_ammoTotal[kResetWeapon];
            // Done last, so that no saved reserve replaces the -1, which
            // DrillScript::weaponHasAmmo accepts as unlimited.
            if (wc->infiniteAmmo) std::fill(wc->ammoTotal.begin(), wc->ammoTotal.end(), -1);
        }
    }
    gameProgressData.version = kCurrentVersion;
    // The saved copy is stamped too, so that it does not look outdated when it is compared again.
    if (savedGPD) savedGPD->version = kCurrentVersion;
}

// ---- new career ---------------------------------------------------------------------------------

void GameProgress::restart() {
    applySetScreen(false);
    gameProgressData = GameProgressData{};
    // moneyDefault was taken in awake, before any debug fill could raise the balance.
    gameProgressData.money = moneyDefault;
    // the version a new career gets from the scene, so that its first save does not run the upgrade
    gameProgressData.version = versionDefault;
    // 1 is the level screen, so the new career's menu opens there rather than on the screen last
    // used.
    currentCanvas = 1;
    lastCanvas = 1;
    if (unlockAllLevels) unlockAll();
    updateGUI();
}

void GameProgress::updateGUI() {
    std::string m = std::to_string(gameProgressData.money);
    for (const Ref<Text>& t : moneyTxt)
        if (Text* text = t.get()) text->text = m;
}

// ---- menu canvases and results ------------------------------------------------------------------

void GameProgress::hoverSnd() { SndControl::PlaySndGui(0, 1); }
void GameProgress::clickSnd() { SndControl::PlaySndGui(1, 1); }
void GameProgress::effectSnd() { SndControl::PlaySndGui(2, 1); }
// The variants with a small first letter add a click sound for menu buttons; the static calls go
// to the apply methods and stay silent.
void GameProgress::setScreen(bool active) {
    SndControl::PlaySndGui(1, 1);
    applySetScreen(active);
}
void GameProgress::levelScreen(bool active) {
    SndControl::PlaySndGui(6, 1);
    applyLevelScreen(active);
}
void GameProgress::weaponScreen(bool active) {
    SndControl::PlaySndGui(6, 1);
    applyWeaponScreen(active);
}
void GameProgress::inspectScreen(bool active) {
    SndControl::PlaySndGui(6, 1);
    applyInspectScreen(active);
}
void GameProgress::disableScreen() { applySetScreen(false); }

void GameProgress::applyAnyScreen(int which, bool active) {
    // 1 is the level screen, 2 the weapons list, and any other value the inspection.
    const Ref<Canvas>* target = which == 1 ? &levelCanvas : which == 2 ? &weaponsCanvas : &inspectCanvas;
    // Without that canvas nothing happens at all: an open results screen stays, and so does the
    // current screen.
    if (!target->get()) return;
    closeResults(false);
    updateGUI();
    if (which == 1) MainControl::ClearMem();
    if (active) {
        // the way back from the weapons list: to the level screen when it was opened over it
        if (which == 2 && currentCanvas != 3) weaponsFromLevels_ = canvasShown(levelCanvas);
        // Like the line above, this has to look at the level canvas before it is hidden further
        // down.
        if (which == 3 && canvasShown(levelCanvas)) weaponsFromLevels_ = true;
        // Opening the same screen twice makes lastCanvas equal to currentCanvas.
        lastCanvas = currentCanvas;
        currentCanvas = which;
        if (which != 1) showCanvas(levelCanvas, false);
        if (which != 2) showCanvas(weaponsCanvas, false);
        if (which != 3) showCanvas(inspectCanvas, false);
        // One save per drill: RunDrill raises the flag, and the first opening of the level screen
        // uses it up.
        if (which == 1 && autoSave && callSaveOnLevelScreen) {
            callSaveOnLevelScreen = false;
            SaveGameControl::SaveGame("Quick");
        }
    }
    // When closing, only the named canvas is hidden and currentCanvas is kept, which lets
    // applySetScreen(true) bring it back.
    showCanvas(*target, active);
    isVisible = active;
}

void GameProgress::applyLevelScreen(bool active) { applyAnyScreen(1, active); }
void GameProgress::applyWeaponScreen(bool active) { applyAnyScreen(2, active); }
void GameProgress::applyInspectScreen(bool active) { applyAnyScreen(3, active); }

void GameProgress::applySetScreen(bool active) {
    closeResults(false);
    updateGUI();
    // Opens the screen remembered in currentCanvas, with the level screen for any value other than
    // 2 or 3.
    if (active) {
        if (currentCanvas == 2) applyWeaponScreen(true);
        else if (currentCanvas == 3) applyInspectScreen(true);
        else applyLevelScreen(true);
    } else {
        showCanvas(levelCanvas, false);
        showCanvas(weaponsCanvas, false);
        showCanvas(inspectCanvas, false);
    }
    isVisible = active;
}

void GameProgress::showResults(int world, int level, float score, int money, int levelMoney, float maxScore) {
    // The panel gets its data even when there is no canvas to show it on.
    if (ResultsPanel* panel = resultsPanel.get()) panel->setData(world, level, score, money, levelMoney, maxScore);
    if (!resultsCanvas.get()) return;
    MainControl::GameMode(0);
    // The lock state has to be noted before it is released, because closeResults puts it back when
    // play resumes.
    cursorPreviousResults = input().cursorLocked();
    if (cursorPreviousResults) MainControl::LockCursor(false);
    showCanvas(resultsCanvas, true);
}

void GameProgress::closeResults(bool changeGameMode) {
    showCanvas(resultsCanvas, false);
    // Screen changes pass false, which hides the results but leaves mode and cursor to the menu.
    // With true, play resumes only when it is not already running and the game is not paused.
    if (changeGameMode && MainControl::GameMode() != 1 && !MainControl::GamePaused) {
        MainControl::GameMode(1);
        if (cursorPreviousResults) MainControl::LockCursor(true);
    }
}

// ---- life cycle ---------------------------------------------------------------------------------

void GameProgress::awake() {
    // The first instance wins: a second one, as when its scene loads again, removes its object and
    // returns before it can touch the shared state.
    if (current && current != this) {
        world().destroy(&gameObject());
        return;
    }
    if (dontDestroy) world().dontDestroyOnLoad(&gameObject());
    current = this;
    // Only version and money come from the scene; the ratings start from the record's own
    // defaults.
    gameProgressData = GameProgressData{};
    gameProgressData.version = initialRecord.version;
    gameProgressData.money = initialRecord.money;
    moneyDefault = gameProgressData.money;
    versionDefault = gameProgressData.version;
    // Canvases left switched on in the scene are closed before the record is filled; the last line
    // then opens the menu if enableAtStart asks for it.
    applySetScreen(false);
    if (debugProgress) fillDebugProgress();
    if (unlockAllLevels) unlockAll();
    applySetScreen(enableAtStart);
}

void GameProgress::onDestroy() {
    // A duplicate destroyed by awake also comes through here and must not clear the instance that
    // stays.
    if (current == this) {
        current = nullptr;
        isVisible = false;
    }
}

}  // namespace tarvex
