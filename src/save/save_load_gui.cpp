/*
 * Runs the slot screen: it opens in save mode (1) or load mode (2), draws the slots from the files
 * on disk and turns a click into a request to SaveGameControl. The static entry points act on the
 * one instance that awake registers. A slot's position in slots is also its number and the name of
 * its save slot. clickOpenSaveLoad stores the mode that clickSlot later acts on. clickSlot puts
 * the chosen name in the controller's saveSlot before asking, because it passes an empty name,
 * which means the current slot.
 */
#include "save/save_load_gui.h"

#include <chrono>
#include <ctime>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/graphics/png_sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "save/save_file.h"
#include "save/save_game_control.h"
#include "shell/main_control.h"
#include "shell/screen_fade.h"
#include "shell/snd_control.h"
#include "text/string_data_base.h"

namespace tarvex {

TARVEX_COMPONENT(SaveLoadGUI);

namespace {
// Numbers of the texts fetched from StringDataBase.
constexpr int kSaveTitle = 14, kLoadTitle = 15, kEmptySlot = 16;

// Local time in the form the slot shows; with a four-digit year it takes 19 characters, well
// within the buffer.
std::string nowText() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &local);
    return buf;
}

// Looks below each child in turn, not on the slot itself, and returns the first text found. Null
// when there is none, so callers test the result.
Text* slotText(Image& slot) {
    for (Transform* c : slot.transform().children())
        if (Text* t = c->gameObject().getComponentInChildren<Text>(true)) return t;
    return nullptr;
}

/// Save mode is for a running game: playing, or paused in one.
bool inGame() { return MainControl::gameMode != 0 || MainControl::GamePaused; }
}  // namespace

void SaveLoadGUI::describe(ClassInfo<SaveLoadGUI>& c) {
    c.field("saveLoadCanvas", &SaveLoadGUI::saveLoadCanvas).field("slotsPanel", &SaveLoadGUI::slotsPanel)
        .field("colors", &SaveLoadGUI::colors).field("slots", &SaveLoadGUI::slots)
        .field("currentModeTxt", &SaveLoadGUI::currentModeTxt);
    c.method("clickOpenSaveLoad", &SaveLoadGUI::clickOpenSaveLoad).method("clickSlot", &SaveLoadGUI::clickSlot)
        .method("clickBack", &SaveLoadGUI::clickBack).method("updateSlots", &SaveLoadGUI::updateSlots)
        .method("contextGetSlots", &SaveLoadGUI::contextGetSlots);
}

// ---- life cycle ---------------------------------------------------------------------------------

void SaveLoadGUI::awake() {
    // A second instance removes its own object and returns before wiring anything; the first stays
    // registered.
    if (instance && instance != this) {
        world().destroy(&gameObject());
        return;
    }
    instance = this;
    // The screen starts closed. The padding of colors below matters because updateSlots reads
    // entries 0 to 3 unchecked: 0 tints a slot without a picture, 1 one with a picture, 2 the text
    // of an empty slot, 3 that of a used one.
    if (Canvas* c = saveLoadCanvas.get()) c->setEnabled(false);
    if (GameObject* p = slotsPanel.get()) p->setActive(false);
    while (colors.size() < 4) colors.push_back({1, 1, 1, 1});
    wireButtons();
}

void SaveLoadGUI::onDestroy() {
    // A duplicate destroyed by awake also gets here and must not unregister the first instance.
    if (instance == this) instance = nullptr;
}

// Runs once, from awake. Listeners add up, so a second call would make one click act twice.
void SaveLoadGUI::wireButtons() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Image* img = slots[i].get();
        Button* b = img ? img->gameObject().getComponent<Button>() : nullptr;
        if (!b) continue;
        // The listener holds a Ref, not this, and tests it on each click, as the button may
        // outlive the screen. The slot number is copied, so each button keeps its own.
        Ref<SaveLoadGUI> self(this);
        const int slot = static_cast<int>(i);
        b->onClick.addListener([self, slot] {
            if (SaveLoadGUI* g = self.get()) g->clickSlot(slot);
        });
    }
}

// ---- static entry points ------------------------------------------------------------------------

bool SaveLoadGUI::IsOpen() {
    // The canvas's enabled state is the open flag; there is no separate one.
    return instance && instance->saveLoadCanvas && instance->saveLoadCanvas->enabled();
}

void SaveLoadGUI::OpenGUI(int mode) {
    if (instance) instance->clickOpenSaveLoad(mode);
}

void SaveLoadGUI::CloseGUI() {
    if (instance) instance->clickBack();
}

// ---- operations ---------------------------------------------------------------------------------

void SaveLoadGUI::clickOpenSaveLoad(int mode) {
    // Mode 0 shows the canvas without the slots panel.
    if (mode == 1 && !inGame()) mode = 0;  // nothing to save from the menus
    currentMode = mode;
    GameObject* panel = slotsPanel.get();
    // Slots are redrawn only when the panel was hidden; switching between save and load on an open
    // panel keeps what is drawn.
    if (panel && !panel->activeSelf()) {
        panel->setActive(true);
        updateSlots();
    }
    if (Text* t = currentModeTxt.get()) {
        t->text = mode == 1 ? StringDataBase::GetString(kSaveTitle) : mode == 2 ? StringDataBase::GetString(kLoadTitle) : "";
    }
    // The block above has shown the panel in mode 0 too, so it is hidden again here.
    if (mode == 0 && panel) panel->setActive(false);
    if (Canvas* c = saveLoadCanvas.get()) c->setEnabled(true);
    SndControl::PlaySndGui(2, 1);
}

// Closes without a sound, for clickSlot, which has played its own. Hiding the panel also makes the
// next opening redraw the slots.
void SaveLoadGUI::close() {
    if (Canvas* c = saveLoadCanvas.get()) c->setEnabled(false);
    if (GameObject* p = slotsPanel.get()) p->setActive(false);
}

void SaveLoadGUI::clickBack() {
    SndControl::PlaySndGui(2, 1);
    close();
}

void SaveLoadGUI::clickSlot(int slot) {
    SndControl::PlaySndGui(1, 1);
    const std::string name = std::to_string(slot);
    SaveGameControl* sc = SaveGameControl::current;
    if (!sc || slot < 0 || !isSaveSlot(name)) return;
    if (currentMode == 2) {
        if (!sc->existLoadFile(name)) {
            SndControl::PlaySndGui(0, 1);
            return;
        }
        // Must precede LoadGame: the empty name passed there selects this slot, and -1 means no
        // scene override.
        sc->saveSlot = name;
        ScreenFade::SetOut(true, false);
        // the file is checked before anything changes: a refused load leaves the screen open, the
        // pause on and the screen clear
        if (!SaveGameControl::LoadGame("", -1)) {
            ScreenFade::SetIn();
            // The files may have changed since the slots were drawn.
            updateSlots();
            return;
        }
        close();
        MainControl::ClearPauseGame();
        return;
    }
    // Tested again because the game's state can change while the screen is open.
    if (currentMode == 1 && inGame()) {
        // The new file is not written yet, so the current time stands in. The next opening
        // replaces it with the date read from the file.
        if (static_cast<std::size_t>(slot) < slots.size())
            if (Image* img = slots[static_cast<std::size_t>(slot)].get())
                if (Text* t = slotText(*img)) t->text = nowText();
        sc->saveSlot = name;
        ScreenFade::SetOut(false, true);
        close();
        if (MainControl::GamePaused) MainControl::PauseGame();  // the toggle resumes the game
        else MainControl::ClearPauseGame();
        // the save clears the black screen when it is written; a refused one here and now
        if (!SaveGameControl::SaveGame("")) ScreenFade::SetIn();
    }
}

// Each slot ends in one of three states: empty, used with its picture, or used without one. Date
// and picture are read independently, so either can be missing alone.
void SaveLoadGUI::updateSlots() {
    SaveGameControl* sc = SaveGameControl::current;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Image* img = slots[i].get();
        if (!img) continue;
        Text* txt = slotText(*img);
        const std::string slot = std::to_string(i);
        // Without a controller the path is empty and the slot is drawn as empty. Past that branch
        // sc is therefore not null and is used unchecked.
        const std::string saveFile = sc ? sc->saveFilePath(slot) : std::string();
        std::error_code ec;
        if (saveFile.empty() || !std::filesystem::is_regular_file(saveFile, ec)) {
            img->sprite = nullptr;
            img->color = colors[0];
            if (txt) {
                txt->alignment = TextAnchor::MiddleCenter;
                txt->color = colors[2];
                txt->text = StringDataBase::GetString(kEmptySlot);
            }
            continue;
        }
        // a used slot: its date when the file can be read; an unreadable one shows no date
        std::string date;
        // On failure file_size returns the largest value, which passes the > 0 test, so ec has to
        // be checked as well. An empty file is not read and gives no warning.
        if (std::filesystem::file_size(saveFile, ec) > 0 && !ec) {
            auto r = readSaveFile(saveFile);
            if (r && r->saveDateTime) date = *r->saveDateTime;
            else if (!r) Log::warn("save slot " + slot + ": " + r.error());
        }
        auto picture = loadPngSprite(sc->screenshotPath(slot));
        if (picture) {
            img->sprite = picture.value();
            img->color = colors[1];
        } else {
            // A missing screenshot is passed over silently; only one that exists but fails to load
            // is logged.
            if (std::filesystem::exists(sc->screenshotPath(slot), ec)) Log::info("Não Achou Img: " + picture.error());
            img->sprite = nullptr;
            img->color = colors[0];
        }
        if (txt) {
            txt->alignment = picture ? TextAnchor::LowerCenter : TextAnchor::MiddleCenter;
            txt->color = colors[3];
            txt->text = date;
        }
    }
}

// The order in which the images are found becomes the slot numbering. The panel's own image is
// left out, and without a panel the list stays empty.
void SaveLoadGUI::contextGetSlots() {
    slots.clear();
    GameObject* panel = slotsPanel.get();
    if (!panel) return;
    for (Image* img : panel->getComponentsInChildren<Image>(true))
        if (&img->gameObject() != panel) slots.emplace_back(img);
}

}  // namespace tarvex
