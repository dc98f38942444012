/*
 * Runs saving and loading for the whole game from one surviving controller. A save copies the live
 * state into the record held by saveGameData, writes that record to the slot's file over several
 * frames, then takes a picture. A load reads and checks the file first, swaps it in as the record,
 * and has the scene loader or its own routine copy it back into the objects. The static flags
 * isSaving and isLoading keep requests from overlapping, so each path that ends or cuts off a
 * routine has to clear them.
 */
#include "save/save_game_control.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "adventure/inv_control.h"
#include "career/game_progress.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/files/files.h"
#include "platform/graphics/graphics_system.h"
#include "platform/ui/text.h"
#include "save/save_file.h"
#include "save/save_game_system.h"
#include "save/save_obj.h"
#include "scripting/pending_calls.h"
#include "shell/main_control.h"
#include "shell/scene_control.h"
#include "shell/screen_fade.h"
#include "shell/snd_control.h"
#include "text/string_data_base.h"
#include "weapons/weapon_control.h"

namespace tarvex {

TARVEX_COMPONENT(SaveGameControl);

namespace {
// Each constant holds its wordings in one string, separated by slashes; text() turns it into the
// message to show.
constexpr const char* kSavedMsg = "Game Saved!/Jogo Salvo!/Игра Сохранена!";
constexpr const char* kLoadedMsg = "Game Loaded!/Jogo Carregado!/Игра Загружена!";
constexpr const char* kNoFileMsg = "No Save File to Load!/Nenhum Jogo Salvo!/Нет Сохранённой Игры!";
constexpr const char* kLoadErrorMsg = "Error Loading Save File/Erro ao Carregar o Jogo/Ошибка Загрузки Игры";
constexpr const char* kSaveErrorMsg = "Error Saving Game/Erro ao Salvar o Jogo/Ошибка Сохранения Игры";
constexpr const char* kNoRecordWarn = "Aborted: There is no SaveGameData reference to save!";
constexpr const char* kWriteProtectedWarn = "Aborted: SaveGame Data is Write Protected!";

std::string text(const char* variants) { return StringDataBase::GetStringSplit(variants); }

/// The local date and time as the slots show it.
std::string nowText() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // The caller's own structure is filled here, unlike localtime, which returns shared storage.
    localtime_r(&t, &local);
    char buf[32];
    // This format takes 19 characters, so it fits the 32-byte buffer with its terminator.
    std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &local);
    return buf;
}
}  // namespace

void SaveGameControl::describe(ClassInfo<SaveGameControl>& c) {
    c.field("isActive", &SaveGameControl::isActive).field("saveGameData", &SaveGameControl::saveGameData)
        .field("scenePersistence", &SaveGameControl::scenePersistence)
        .field("qsProfileMode", &SaveGameControl::qsProfileMode)
        .field("quickSaveOnQuit", &SaveGameControl::quickSaveOnQuit).field("useKeys", &SaveGameControl::useKeys)
        .field("quickSaveKey", &SaveGameControl::quickSaveKey).field("quickLoadKey", &SaveGameControl::quickLoadKey)
        .field("restartKey", &SaveGameControl::restartKey).field("saveName", &SaveGameControl::saveName)
        .field("msgTxt", &SaveGameControl::msgTxt).field("printDebug", &SaveGameControl::printDebug);
    c.method("saveGameContext", &SaveGameControl::saveGameContext)
        .method("loadGameContext", &SaveGameControl::loadGameContext)
        .method("saveGame", &SaveGameControl::saveGame)
        .method("restartGame", &SaveGameControl::restartGame)
        .method("setNextEmptyProfile", &SaveGameControl::setNextEmptyProfile)
        .method("debugCurrentIndex", &SaveGameControl::debugCurrentIndex);
}

// ---- life cycle and own keys --------------------------------------------------------------------

void SaveGameControl::awake() {
    // A second controller removes its own object and returns before it touches settings or hooks.
    // Its onDestroy then finds that it is not current and leaves the first one's hooks in place.
    if (current && current != this) {
        world().destroy(&gameObject());
        return;
    }
    // The load routine waits across a scene change, so its object has to outlive the scene.
    world().dontDestroyOnLoad(&gameObject());
    current = this;
    savePath = files::dataDir().string() + "/";
    if (saveName.empty()) saveName = std::string(kDefaultSaveName);
    SettingsStore& s = world().settings();
    if (s.hasKey(kLastSaveSlotKey)) lastSaveSlot = s.getString(kLastSaveSlotKey);
    // a stored slot that names anything but a slot reads as the quick slot
    if (!isSaveSlot(lastSaveSlot)) lastSaveSlot = "Quick";
    saveSlot = lastSaveSlot;
    // The list is fitted to the scene count first, because resetPersistence only refills a list
    // and does not size it.
    if (saveGameData) {
        fitSceneFirstTime();
        resetPersistence();
    }
    installHooks();
}

// The functions capture nothing and look up current on each call, so they hold no pointer to this
// object. Whatever is set here has to be cleared in onDestroy.
void SaveGameControl::installHooks() {
    SceneControlHooks& h = SceneControl::hooks;
    h.saveControllerLive = [] { return current != nullptr; };
    h.loadingGame = [] { return current && isLoading; };
    h.scenePersistence = [] { return current && current->scenePersistence; };
    h.saveSceneData = [] { SaveSceneData(); };
    h.loadSceneData = [] { LoadSceneData(); };
    h.sceneFirstTime = []() -> std::vector<bool>* {
        if (!current || !current->saveGameData) return nullptr;
        auto& f = current->saveGameData->currentSaveData.sceneFirstTime;
        // Points into the live record. A load replaces that record, so the pointer should be
        // fetched anew instead of being kept.
        return f ? &*f : nullptr;
    };
    SaveCalls::lastSaveSlot = [] { return current ? current->lastSaveSlot : std::string(); };
    SaveCalls::setSkipNextMsg = [](bool skip) {
        if (current) current->skipNextMsg = skip;
    };
}

void SaveGameControl::update() {
    if (current != this || !isActive || !useKeys || isSaving || isLoading || SceneControl::IsLoading()) return;
    // the main control owns these keys while it is live: one press makes one request
    if (MainControl::current) return;
    Input& in = input();
    // One request per frame, with save before load before restart. The empty slot name makes
    // resolveSlot use saveSlot, and -1 asks for the scene stored in the save.
    if (in.getKeyDown(quickSaveKey)) saveGame("");
    else if (in.getKeyDown(quickLoadKey)) loadGame("", -1);
    else if (in.getKeyDown(restartKey)) restartGame();
}

// The routines end when the object is deactivated: whatever they were doing, nothing stays busy.
// (A component merely disabled keeps its routines, and its flags with them.)
void SaveGameControl::onDisable() {
    if (current != this || gameObject().activeInHierarchy()) return;
    // The flags are shared, not per object: left set, they would make later save and load requests
    // fail.
    isSaving = isLoading = false;
}

void SaveGameControl::onDestroy() {
    // A duplicate that awake rejected ends here and must not clear the flags and hooks of the live
    // controller.
    if (current != this) return;
    current = nullptr;
    isSaving = isLoading = false;
    overrideScene = -1;
    SceneControlHooks& h = SceneControl::hooks;
    h.saveControllerLive = nullptr;
    h.loadingGame = nullptr;
    h.scenePersistence = nullptr;
    h.saveSceneData = nullptr;
    h.loadSceneData = nullptr;
    h.sceneFirstTime = nullptr;
    SaveCalls::lastSaveSlot = nullptr;
    SaveCalls::setSkipNextMsg = nullptr;
}

// No frame follows a quit: the quick save is written here and now, without a screenshot.
void SaveGameControl::onApplicationQuit() {
    // A save or load in progress rules out the quit save, since the record or the scene may be
    // half changed.
    if (current != this || !quickSaveOnQuit || !isActive || isSaving || isLoading || SceneControl::IsLoading()) return;
    if (!recordReady("quit save")) return;
    if (!saveSceneData()) return;
    // The name is passed directly, without resolveSlot, so the profile mode does not redirect this
    // save. The slot is remembered only if the write succeeded.
    if (writeRecord("Quick")) storeLastSlot("Quick");
}

// ---- static entry points ------------------------------------------------------------------------

SaveCustomData* SaveGameControl::Data() {
    // Null means there is no controller or no record. Otherwise missing custom data is created on
    // the spot, and the result points into the live record, so changes made through it go into the
    // next save.
    if (!current || !current->saveGameData) return nullptr;
    auto& d = current->saveGameData->currentSaveData.saveCustomData;
    if (!d) d.emplace();
    return &*d;
}
void SaveGameControl::Data(const SaveCustomData& d) {
    if (current && current->saveGameData) current->saveGameData->currentSaveData.saveCustomData = d;
}
bool SaveGameControl::SaveGame(const std::string& slotString) { return current && current->saveGame(slotString); }
bool SaveGameControl::LoadGame(const std::string& slotString, int sceneOverride) {
    return current && current->loadGame(slotString, sceneOverride);
}
bool SaveGameControl::LoadLastGame(int sceneOverride) {
    return current && current->loadGame(current->lastSaveSlot, sceneOverride);
}
// The empty name selects saveSlot; a negative scene means the saved one.
bool SaveGameControl::LoadGameScene(int sceneOverride) { return current && current->loadGame("", sceneOverride); }
bool SaveGameControl::SaveSceneData() { return current && current->saveSceneData(); }
bool SaveGameControl::LoadSceneData() { return current && current->loadSceneData(); }
bool SaveGameControl::ExistLoadFile(const std::string& slotString) {
    return current && current->existLoadFile(slotString);
}
bool SaveGameControl::ExistLastSavedFile() { return current && current->existLoadFile(current->lastSaveSlot); }
void SaveGameControl::SetNextEmptyProfile() {
    if (current) current->setNextEmptyProfile();
}
void SaveGameControl::ResetPersistence() {
    if (current) current->resetPersistence();
}
void SaveGameControl::Clear() {
    if (current) current->clear();
}

// ---- slots and files ----------------------------------------------------------------------------

std::string SaveGameControl::saveFilePath(const std::string& slot) const {
    // An empty path is the sign for a refused slot or save name, and saveGame and existLoadFile
    // test for it.
    auto f = saveSlotFiles(savePath, saveName, slot);
    return f ? f->save.string() : std::string();
}

std::string SaveGameControl::screenshotPath(const std::string& slot) const {
    auto f = saveSlotFiles(savePath, saveName, slot);
    return f ? f->screenshot.string() : std::string();
}

bool SaveGameControl::existLoadFile(const std::string& slotString) const {
    std::string file = saveFilePath(slotString);
    std::error_code ec;
    // With the error code a failed query does not throw; it counts as no file.
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

// Takes the lowest free number: with files for 0 and 1 present it picks "2". If all 100 are taken,
// both slot fields stay as they were. The choice is not stored in the settings here; storeLastSlot
// does that on a save or load.
void SaveGameControl::setNextEmptyProfile() {
    for (int i = 0; i < 100; ++i) {
        std::string slot = std::to_string(i);
        if (existLoadFile(slot)) continue;
        saveSlot = lastSaveSlot = slot;
        return;
    }
}

// With the profile mode on and lastSaveSlot "3", "Quick" becomes "3" and saveSlot follows it; with
// the mode off, "Quick" stays. An empty name becomes saveSlot. Other names pass through unchecked,
// so the callers test the result.
std::string SaveGameControl::resolveSlot(const std::string& slotString) {
    std::string slot = slotString;
    if (qsProfileMode && slot == "Quick") {
        slot = lastSaveSlot;
        saveSlot = slot;
    }
    if (slot.empty()) slot = saveSlot;
    return slot;
}

bool SaveGameControl::recordReady(const char* what) const {
    if (!saveGameData) {
        Log::warn(std::string(kNoRecordWarn) + " (" + what + ")");
        return false;
    }
    return true;
}

// Updates the field and the stored setting together, so that the next awake or clear reads back
// the same slot.
void SaveGameControl::storeLastSlot(const std::string& slot) {
    lastSaveSlot = slot;
    world().settings().setString(kLastSaveSlotKey, slot);
    world().settings().save();
}

void SaveGameControl::fitSceneFirstTime() {
    auto& f = saveGameData->currentSaveData.sceneFirstTime;
    // The lower bound keeps a negative count from turning into a huge unsigned size.
    const auto n = static_cast<std::size_t>(std::max(0, world().sceneCount()));
    // A list of the wrong length is replaced, not stretched: 3 entries in a game of 5 scenes
    // become 5 times true, and the old marks are lost.
    if (!f || f->size() != n) f = std::vector<bool>(n, true);
}

// Resets the scene marks and the custom data only. Inventory, arsenal, career and object entries
// keep their values.
void SaveGameControl::resetPersistence() {
    if (!saveGameData) return;
    SaveData& d = saveGameData->currentSaveData;
    if (d.sceneFirstTime) std::fill(d.sceneFirstTime->begin(), d.sceneFirstTime->end(), true);
    d.saveCustomData = SaveCustomData{};
}

void SaveGameControl::clear() {
    // Stopped first, so that no half-done save or load resumes after the reset. A stopped routine
    // cannot clear its own flags, which is why they are cleared below.
    stopAllRoutines();
    // The handle belonged to a routine that has just been stopped.
    clearMsg_ = {};
    resetPersistence();
    if (world().settings().hasKey(kLastSaveSlotKey)) lastSaveSlot = world().settings().getString(kLastSaveSlotKey);
    if (!isSaveSlot(lastSaveSlot)) lastSaveSlot = "Quick";
    saveSlot = lastSaveSlot;
    isSaving = isLoading = false;
    overrideScene = -1;
}

void SaveGameControl::restartGame() {
    // Has to come before the scene load: it ends running routines and drops isLoading, which would
    // make the loader treat the restart as a loaded game.
    clear();
    SceneControl::LoadScene(0);
}

void SaveGameControl::debugCurrentIndex() { Log::info("index = " + std::to_string(world().activeScene())); }

// ---- save ---------------------------------------------------------------------------------------

bool SaveGameControl::saveGame(const std::string& slotString) {
    if (current != this || !isActive || isSaving || isLoading) return false;
    // the scene being left or entered is not whole: its objects would be saved half-way
    if (SceneControl::IsLoading()) return false;
    if (!recordReady("save")) return false;
    // saveSceneData tests this again, but refusing here avoids the sound, the busy flag and the
    // routine.
    if (!saveGameData->allowWrite) {
        Log::warn(kWriteProtectedWarn);
        return false;
    }
    std::string slot = resolveSlot(slotString);
    if (saveFilePath(slot).empty()) {
        Log::warn("Save Aborted: \"" + slot + "\" is not a save slot");
        return false;
    }
    SndControl::PlaySnd(0, 1);
    if (printDebug) Log::info("Saving Game...");
    isSaving = true;  // at once: a second request in this frame is refused
    startRoutine(saveRoutine(std::move(slot)));
    return true;
}

bool SaveGameControl::writeRecord(const std::string& slot) {
    Status s = writeSaveFile(saveFilePath(slot), saveGameData->currentSaveData);
    if (!s) {
        Log::error("Save failed: " + s.error());
        return false;
    }
    return true;
}

// Copies the state in one frame and writes it two frames later. The busy flag stays set
// throughout, so no load can replace the record between the copy and the write.
Routine SaveGameControl::saveRoutine(std::string slot) {
    isSaving = true;
    co_await nextFrame();
    const bool copied = saveSceneData();
    co_await nextFrame();
    co_await nextFrame();
    // The record is tested again because it may have gone during the waits. A failed copy skips
    // the write, which leaves the slot's file alone.
    const bool written = copied && saveGameData && writeRecord(slot);
    co_await nextFrame();
    // Stored after the write, so a failed save does not become the last slot.
    if (written) storeLastSlot(slot);
    // the save screen blacked the screen for the save: clear it however the save ended
    ScreenFade::SetIn();
    co_await nextFrame();
    // Cleared before the messages and the picture: neither one blocks the next request.
    isSaving = false;
    if (!written) {
        // a failed write stores nothing and says so; the previous file of the slot is unchanged
        displayMsg(text(kSaveErrorMsg), 2);
        co_return;
    }
    quickOrSkip(text(kSavedMsg));
    // Reached only after a successful write, so a failed save leaves the slot's earlier picture in
    // place.
    startRoutine(screenshotRoutine(slot));
}

Routine SaveGameControl::screenshotRoutine(std::string slot) {
    // Waits for the end of the frame before asking for the picture of it.
    co_await endOfFrame();
    GraphicsSystem* g = GraphicsSystem::of(&world());
    if (!g || !g->attached()) co_return;  // no window, no picture
    const std::string file = screenshotPath(slot);
    // The callback holds its own copy of the file name and so does not depend on this routine
    // still running.
    g->capturePng([file](std::vector<std::uint8_t> png) {
        if (png.empty()) {
            Log::error("Save screenshot " + file + " not taken");
            return;
        }
        Status w = files::writeAtomic(file, std::span<const std::uint8_t>(png));
        // A missing picture is only logged; the save itself has already succeeded.
        if (!w) Log::error("Save screenshot " + file + " not written: " + w.error());
    });
}

// ---- load ---------------------------------------------------------------------------------------

bool SaveGameControl::loadGame(const std::string& slotString, int sceneOverride) {
    // The same refusals as for a save, except that a write-protected record may still be loaded
    // into.
    if (current != this || !isActive || isSaving || isLoading) return false;
    if (SceneControl::IsLoading()) return false;
    if (!recordReady("load")) return false;
    std::string slot = resolveSlot(slotString);
    if (!existLoadFile(slot)) {
        quickOrSkip(text(kNoFileMsg));
        Log::warn("Load Aborted: SaveGame file doesn't exist!");
        return false;
    }
    // the whole file is read and checked before anything of the running game is reset
    Result<SaveData> r = readSaveFile(saveFilePath(slot));
    std::string why;
    // The first failing test sets the reason and skips the rest, so r is read only once it is
    // known to hold a record. The stamp and the object count must both match, because objects find
    // their entries by index: with 40 entries expected, a file with 39 is refused.
    if (!r) why = r.error();
    else if (r->indexID != saveGameData->indexID || r->saveObjData.size() != saveGameData->currentSaveData.saveObjData.size())
        why = "Saved file is from a different indexing version.";
    else if (!r->weaponsData || !r->gameProgressData)
        why = "Saved file has no arsenal or career record.";
    if (!why.empty()) {
        displayMsg(text(kLoadErrorMsg), 2);
        Log::warn("Load Aborted: " + why);
        return false;
    }
    SndControl::PlaySnd(0, 1);
    if (printDebug) Log::info("Loading Game...");
    isLoading = true;
    MainControl::ResetData();
    // Done at the request, before the record is swapped in; from here on this slot counts as the
    // last one.
    storeLastSlot(slot);
    overrideScene = sceneOverride;
    // The routine shares ownership of the record, which keeps it alive over the frames until it is
    // moved into place.
    startRoutine(loadRoutine(std::make_shared<SaveData>(std::move(r.value()))));
    return true;
}

Routine SaveGameControl::loadRoutine(std::shared_ptr<SaveData> record) {
    isLoading = true;
    co_await nextFrame();
    co_await nextFrame();
    // If the record went away during the waits, the load ends here, and both the flag and the
    // black screen have to be cleared on this exit as well.
    if (!saveGameData) {
        isLoading = false;
        ScreenFade::SetIn();
        co_return;
    }
    saveGameData->currentSaveData = std::move(*record);
    record.reset();
    // A file written with a different number of scenes gets a fresh list here, before the next
    // scene is entered.
    fitSceneFirstTime();
    co_await nextFrame();
    const SaveData& d = saveGameData->currentSaveData;
    bool viaLoader = false;
    if (SceneControl::current) {
        // An override of 3 loads scene 3 with world and level -1; with -1, the scene, world and
        // level of the save are used.
        if (overrideScene >= 0) SceneControl::LoadScene(overrideScene, -1, -1, -1, ScreenFadeMode::Default, LoadingMode::ShowLoading);
        else SceneControl::LoadScene(d.sceneIndex, d.worldIndex, d.levelIndex, -1, ScreenFadeMode::Default, LoadingMode::ShowLoading);
        // the loader restores the objects once the scene is in, because isLoading is set
        viaLoader = SceneControl::IsLoading();
        while (SceneControl::IsLoading()) co_await nextFrame();
    }
    // Covers a game without a scene control, and a request after which the loader is not running.
    // The state is then restored into the scene that is already open.
    if (!viaLoader) {
        loadSceneData();
        co_await nextFrame();
        co_await nextFrame();
        ScreenFade::SetIn();  // nobody else clears a screen the save screen blacked
    }
    // Held until now because the loadingGame hook reports it to the loader during the scene
    // change.
    isLoading = false;
    overrideScene = -1;
    if (printDebug) Log::info("Game Loaded!");
    quickOrSkip(text(kLoadedMsg));
}

// ---- copying state ------------------------------------------------------------------------------

// The record's time and the scene, world and level the game stands in.
void SaveGameControl::stampPlace(SaveData& d) {
    // Runs on the way out as well as in, so after a load the record carries the time and place of
    // the load, not those of the save.
    d.saveDateTime = nowText();
    if (SceneControl* sc = SceneControl::current) {
        d.sceneIndex = sc->sceneIndex;
        d.worldIndex = sc->worldIndex;
        d.levelIndex = sc->levelIndex;
    } else {
        // Without a scene control the world and level are unknown and become -1.
        d.sceneIndex = world().activeScene();
        d.worldIndex = d.levelIndex = -1;
    }
}

bool SaveGameControl::saveSceneData() {
    if (!isActive) return false;
    if (!recordReady("copy in")) return false;
    if (!saveGameData->allowWrite) {
        Log::warn(kWriteProtectedWarn);
        return false;
    }
    SaveData& d = saveGameData->currentSaveData;
    stampPlace(d);
    if (InvControl::current) InvControl::SaveData(d);
    if (WeaponControl* wc = WeaponControl::current) {
        // Created when absent, since loadGame refuses a file without an arsenal record.
        if (!d.weaponsData) d.weaponsData.emplace();
        wc->SaveData(*d.weaponsData);
    }
    if (GameProgress* gp = GameProgress::current) {
        // The record gets its own copy, and that copy is what updateVersion receives, with a null
        // arsenal if the record has none.
        d.gameProgressData = gp->gameProgressData;
        gp->updateVersion(&*d.gameProgressData, d.weaponsData ? &*d.weaponsData : nullptr);
    }
    const int count = static_cast<int>(d.saveObjData.size());
    for (SaveObj* o : world().findObjectsOfType<SaveObj>(true)) {
        const std::string& name = o->gameObject().name;
        if (!hasSlot(*o, count)) continue;
        // Refreshes the object's data before it is copied into the record. Entries of skipped
        // objects keep what the record held before, and of two objects with the same index the
        // later one wins.
        o->updateData();
        d.saveObjData[static_cast<std::size_t>(o->index)] = o->data;
        if (printDebug) Log::info("Saved: " + name + " = " + std::to_string(o->index));
    }
    if (printDebug) Log::info("SaveScene - Finished");
    return true;
}

// A saveable object that is saved, indexed under the record's stamp and within the record's list;
// the others are skipped with a log line.
bool SaveGameControl::hasSlot(const SaveObj& o, int count) const {
    const std::string& name = o.gameObject().name;
    if (!o.saveThis) {
        if (printDebug) Log::info("Skiped: " + name);
        return false;
    }
    // An index counts only under the stamp it was given with: after a new indexing, the same
    // number may belong to another object.
    if (o.index < 0 || o.indexID != saveGameData->indexID) {
        Log::info("Skiped: " + name + " (Obj is not indexed!)");
        return false;
    }
    // With 10 entries the valid indices are 0 to 9; index 10 would read or write past the list.
    if (o.index >= count) {
        if (printDebug)
            Log::info("Index " + std::to_string(o.index) + " not found for " + name +
                      "! Please, Update scene indexing on SaveGame Window.");
        return false;
    }
    return true;
}

bool SaveGameControl::loadSceneData() {
    if (!isActive) return false;
    if (!recordReady("copy out")) return false;
    SaveData& d = saveGameData->currentSaveData;
    stampPlace(d);
    if (InvControl::current && d.inventory) InvControl::LoadData(d);
    // The arsenal is restored before the career record, whose version update is handed the same
    // arsenal data.
    if (WeaponControl* wc = WeaponControl::current; wc && d.weaponsData) wc->LoadData(*d.weaponsData);
    if (GameProgress* gp = GameProgress::current; gp && d.gameProgressData) {
        gp->gameProgressData = *d.gameProgressData;
        gp->updateVersion(&*d.gameProgressData, d.weaponsData ? &*d.weaponsData : nullptr);
        gp->updateGUI();
    }
    const int count = static_cast<int>(d.saveObjData.size());
    for (SaveObj* o : world().findObjectsOfType<SaveObj>(true)) {
        const std::string& name = o->gameObject().name;
        if (!hasSlot(*o, count)) continue;
        // The data has to be in place first, because restoreData takes no argument and works on
        // the object itself.
        o->data = d.saveObjData[static_cast<std::size_t>(o->index)];
        o->restoreData();
        if (printDebug) Log::info("Loaded: " + name + " = " + std::to_string(o->index));
    }
    if (printDebug) Log::info("LoadScene - Finished");
    return true;
}

// ---- messages -----------------------------------------------------------------------------------

void SaveGameControl::quickOrSkip(const std::string& msg) {
    // Swallows one message and then turns itself off. Load and save errors call displayMsg
    // directly, so they appear even while a skip is pending.
    if (skipNextMsg) {
        skipNextMsg = false;
        return;
    }
    displayMsg(msg, 2);
}

void SaveGameControl::displayMsg(const std::string& msg, float timed) {
    // the player sees the outcome in the run report too (and where no message text is placed)
    if (!msg.empty()) world().reportPlayerMessage(msg, "SaveGameControl");
    // The text field is optional: without one, the report above is the only trace of the message.
    Text* t = msgTxt.get();
    if (!t) return;
    // An empty message wipes the text at once and cancels the pending timer.
    if (msg.empty()) {
        if (clearMsg_) stopRoutine(clearMsg_);
        clearMsg_ = {};
        lastTimedMsg.clear();
        t->text.clear();
        return;
    }
    t->text = msg;
    t->gameObject().setActive(true);
    // A time of 0 or less leaves the message standing with no timer of its own.
    if (timed > 0) {
        // Restarts the clock for the new message: shown 1.5 seconds after another, a 2-second
        // message goes at 3.5 seconds, not at 2.
        if (clearMsg_) stopRoutine(clearMsg_);
        lastTimedMsg = msg;
        clearMsg_ = startRoutine(clearMsgRoutine(timed));
    }
}

Routine SaveGameControl::clearMsgRoutine(float seconds) {
    co_await wait(seconds);
    // Dropped before the routine ends, so displayMsg does not try to stop a finished one.
    clearMsg_ = {};
    // Clears only its own message: if timed text A was replaced by an untimed B, the comparison
    // fails and B stays.
    if (Text* t = msgTxt.get(); t && t->text == lastTimedMsg) t->text.clear();
}

}  // namespace tarvex
