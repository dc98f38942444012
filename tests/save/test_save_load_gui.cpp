// The save and load screen: what each slot shows, and saving and loading from it over frames.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/files.h"
#include "platform/graphics/png_sprite.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "save/save_load_gui.h"
#include "save_world.h"

using namespace tarvex;
using tarvex::test::SaveWorld;

namespace {

// The assertions return from this helper alone: a failed encode or write marks the test as failed,
// but the calling test runs on.
void writePng(const std::filesystem::path& p, int w, int h) {
    render::TextureData img(w, h, {0.2f, 0.6f, 0.9f, 1});
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(render::encodePng(img, png));
    ASSERT_TRUE(files::writeAtomic(p, std::span<const std::uint8_t>(png)));
}

// Copies the live record and changes the date in the copy, so the file is a full save of the
// running world and the live record keeps its own date.
void writeSave(SaveWorld& t, const std::string& slot, const char* date) {
    SaveData d = t.ctl().saveGameData->currentSaveData;
    d.saveDateTime = date;
    ASSERT_TRUE(writeSaveFile(t.file(slot), d));
}

// Valid only once start() has set the instance, and for i from 0 to 9, the ten slots asserted in
// the first test.
Image& slot(int i) { return *SaveLoadGUI::instance->slots[static_cast<size_t>(i)].get(); }
// The search result is dereferenced unchecked, so a slot needs a Text below it.
Text& label(int i) { return *slot(i).gameObject().getComponentInChildren<Text>(true); }
// Separate from IsOpen(): in save mode from the menu the screen is open while this panel stays
// hidden.
bool slotsShown() { return SaveLoadGUI::instance->slotsPanel->activeSelf(); }

}  // namespace

TEST(SaveLoadGUI, EachSlotShowsWhatItsFilesHold) {
    SaveWorld t;
    t.start();
    ASSERT_NE(SaveLoadGUI::instance, nullptr);
    ASSERT_EQ(SaveLoadGUI::instance->slots.size(), 10u);
    writeSave(t, "1", "01/02/2026 10:00:00");  // no screenshot
    writeSave(t, "2", "02/02/2026 11:00:00");
    writePng(t.file("2", ".png"), 1280, 720);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // screen reads it.
    std::ofstream(t.file("3")) << "not a save";  // unreadable
    writePng(t.file("3", ".png"), 64, 36);
    writeSave(t, "4", "04/02/2026 12:00:00");
    std::ofstream(t.file("4", ".png")) << "not a picture";
    // Opening the stream creates a file of zero bytes. Its slot must count as used and undated,
    // not as " - EMPTY - ".
    std::ofstream(t.file("5"));  // empty

    // The files above must exist before this call, because the slots are compared right after it
    // with no frame run in between.
    SaveLoadGUI::OpenGUI(2);
    ASSERT_TRUE(SaveLoadGUI::IsOpen());
    EXPECT_EQ(SaveLoadGUI::instance->currentModeTxt->text, "LOAD\nGAME");
    // As the table uses them: 0 tints a slot without a picture, 1 one with a picture, 2 colours
    // the text of a slot without files, 3 the text of a used one.
    const auto& c = SaveLoadGUI::instance->colors;
    struct Case {
        int slot;
        std::string text;
        bool picture;
        Color image, textColor;
    } cases[] = {
        {0, " - EMPTY - ", false, c[0], c[2]},
        {1, "01/02/2026 10:00:00", false, c[0], c[3]},  // the date centred on the empty picture
        {2, "02/02/2026 11:00:00", true, c[1], c[3]},
        {3, "", true, c[1], c[3]},  // used, undated
        {4, "04/02/2026 12:00:00", false, c[0], c[3]},
        {5, "", false, c[0], c[3]},
        {6, " - EMPTY - ", false, c[0], c[2]},  // the slots after the bad ones still draw
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("slot " + std::to_string(k.slot));
        EXPECT_EQ(label(k.slot).text, k.text);
        EXPECT_EQ(slot(k.slot).sprite != nullptr, k.picture);
        EXPECT_EQ(slot(k.slot).color, k.image);
        EXPECT_EQ(label(k.slot).color, k.textColor);
        // With a picture the date moves to the lower edge; without one, even when a broken picture
        // file exists, it stays in the middle.
        EXPECT_EQ(label(k.slot).alignment, k.picture ? TextAnchor::LowerCenter : TextAnchor::MiddleCenter);
    }
    // a big screenshot is shown small
    EXPECT_LE(slot(2).sprite->width, 640);
    // Four bytes per pixel of the reduced size: a 640 × 360 sprite needs 921600 bytes. A buffer
    // still sized for 1280 × 720 would fail here.
    EXPECT_EQ(slot(2).sprite->rgba->size(), static_cast<size_t>(slot(2).sprite->width * slot(2).sprite->height * 4));
}

TEST(SaveLoadGUI, PicturesAreDecodedWithinLimits) {
    SaveWorld t;
    writePng(t.files.path / "small.png", 40, 30);
    writePng(t.files.path / "wide.png", 300, 10);
    // a PNG header that claims 100000 × 100000 pixels
    std::vector<std::uint8_t> png;
    // Starting from a real 2 × 2 picture keeps the signature and chunk layout valid, so just the
    // claimed size is out of line.
    ASSERT_TRUE(render::encodePng(render::TextureData(2, 2), png));
    // In a PNG, bytes 16 to 19 hold the width and 20 to 23 the height, high byte first: 0x000186A0
    // is 65536 + 34464 = 100000.
    png[16] = 0; png[17] = 1; png[18] = 0x86; png[19] = 0xA0;
    png[20] = 0; png[21] = 1; png[22] = 0x86; png[23] = 0xA0;
    ASSERT_TRUE(files::writeAtomic(t.files.path / "huge.png", std::span<const std::uint8_t>(png)));
    // fitWidth shrinks but never enlarges here: the 40 pixel picture keeps its width, the 300
    // pixel one comes down to 100.
    PngLimits limits{.maxBytes = 1 << 20, .maxSide = 4096, .fitWidth = 100};
    auto small = loadPngSprite(t.files.path / "small.png", limits);
    ASSERT_TRUE(small) << small.error();
    EXPECT_EQ(small.value()->width, 40);
    auto wide = loadPngSprite(t.files.path / "wide.png", limits);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide.value()->width, 100);
    // The height follows the width's ratio: 10 × 100 / 300 = 3.33, which becomes 3.
    EXPECT_EQ(wide.value()->height, 3);
    EXPECT_FALSE(loadPngSprite(t.files.path / "huge.png", limits));
    EXPECT_FALSE(loadPngSprite(t.files.path / "missing.png", limits));
    // The same file loaded above, so the byte limit alone refuses it; the PNG signature already
    // takes 8 of the 10 bytes.
    EXPECT_FALSE(loadPngSprite(t.files.path / "small.png", PngLimits{.maxBytes = 10}));
}

TEST(SaveLoadGUI, SaveModeFromTheMenuShowsNoSlotsAndNoTitle) {
    SaveWorld t;
    t.start();
    MainControl::GameMode(0);
    SaveLoadGUI::OpenGUI(1);
    EXPECT_TRUE(SaveLoadGUI::IsOpen());
    // Save mode was asked for, but in game mode 0 the screen falls back to mode 0.
    EXPECT_EQ(SaveLoadGUI::instance->currentMode, 0);
    EXPECT_FALSE(slotsShown());
    EXPECT_EQ(SaveLoadGUI::instance->currentModeTxt->text, "");
    SaveLoadGUI::instance->clickSlot(2);
    // Ten frames give a save that was wrongly started time to leave a file.
    t.frames(10);
    EXPECT_TRUE(t.savFiles().empty());
}

TEST(SaveLoadGUI, SavingFromThePauseResumesBlacksTheScreenAndWrites) {
    SaveWorld t;
    t.start();
    MainControl::PauseGame();
    ASSERT_TRUE(MainControl::GamePaused);
    SaveLoadGUI::OpenGUI(1);
    ASSERT_TRUE(slotsShown());
    EXPECT_EQ(SaveLoadGUI::instance->currentModeTxt->text, "SAVE\nGAME");
    // The checks up to settle() run before any frame, so the click itself must resume the game,
    // close the screen, blacken the view and start the save.
    SaveLoadGUI::instance->clickSlot(2);
    EXPECT_FALSE(MainControl::GamePaused);
    EXPECT_EQ(MainControl::gameMode, 1);
    EXPECT_FALSE(SaveLoadGUI::IsOpen());
    EXPECT_FLOAT_EQ(t.alpha(), 1);
    EXPECT_TRUE(ScreenFade::current->savingPanel->activeSelf());
    EXPECT_TRUE(SaveGameControl::isSaving);
    ASSERT_TRUE(t.settle());
    EXPECT_TRUE(t.exists("2"));
    EXPECT_FLOAT_EQ(t.alpha(), 0);
    EXPECT_EQ(t.ctl().lastSaveSlot, "2");
}

TEST(SaveLoadGUI, LoadingFromTheScreen) {
    SaveWorld t;
    t.start();
    t.setMoney(300);
    ASSERT_TRUE(SaveGameControl::SaveGame("4"));
    ASSERT_TRUE(t.settle());
    std::ofstream(t.file("6")) << "broken";
    // Differs from the saved 300, so the 300 at the end can only come from the file.
    t.setMoney(1);
    t.step();  // the main control sees the save has ended
    MainControl::PauseGame();
    ASSERT_TRUE(MainControl::GamePaused);
    SaveLoadGUI::OpenGUI(2);

    SaveLoadGUI::instance->clickSlot(7);  // empty: nothing happens
    t.frames(3);
    EXPECT_TRUE(SaveLoadGUI::IsOpen());
    EXPECT_FALSE(SaveGameControl::isLoading);

    // a file that cannot be loaded leaves the pause, the open screen and a clear view
    SaveLoadGUI::instance->clickSlot(6);
    EXPECT_TRUE(MainControl::GamePaused);
    EXPECT_TRUE(SaveLoadGUI::IsOpen());
    EXPECT_FLOAT_EQ(t.alpha(), 0);
    t.frames(3);
    EXPECT_EQ(t.money(), 1);
    EXPECT_TRUE(t.said("Error Loading Save File"));

    // The same screen, still open after the failed load, must take another click.
    SaveLoadGUI::instance->clickSlot(4);
    EXPECT_FALSE(MainControl::GamePaused);
    EXPECT_FALSE(SaveLoadGUI::IsOpen());
    EXPECT_TRUE(SaveGameControl::isLoading);
    ASSERT_TRUE(t.settle());
    EXPECT_EQ(t.money(), 300);
    EXPECT_FLOAT_EQ(t.alpha(), 0);
    EXPECT_EQ(t.ctl().lastSaveSlot, "4");
}
