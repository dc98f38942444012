// Saves and loads over frames: slot files, messages, busy flags, the screen, and what happens to the
// running game when a request is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/files/files.h"
#include "save_world.h"

using namespace tarvex;
using tarvex::test::SaveWorld;
using tarvex::test::SaveWorldOptions;

namespace {

void truncateFile(const std::filesystem::path& p, std::uintmax_t keep) { std::filesystem::resize_file(p, keep); }

/// Writes a save file for `slot` under another stamp or object count.
void writeForeign(SaveWorld& t, const std::string& slot, std::int64_t stamp, int count) {
    // The file goes through the normal writer and is well formed, so a load that refuses it does
    // so for its stamp or its count. ASSERT_TRUE ends only this helper, not the calling test.
    SaveData d = newGameSaveData(count);
    d.indexID = stamp;
    ASSERT_TRUE(writeSaveFile(t.file(slot), d));
}

}  // namespace

TEST(SaveGameControl, SavingToSlotThreeWritesItsFileAndStoresTheSlot) {
    SaveWorld t;
    t.start();
    // isSaving is set within the call, before any frame runs, so the two requests that follow find
    // a save in progress. They are dropped, not queued: file 4 does not exist once the save has
    // settled.
    ASSERT_TRUE(SaveGameControl::SaveGame("3"));
    EXPECT_TRUE(SaveGameControl::isSaving);          // at once
    EXPECT_FALSE(SaveGameControl::SaveGame("4"));    // the same frame: refused
    EXPECT_FALSE(SaveGameControl::LoadGame("3", -1));
    t.step();
    EXPECT_TRUE(MainControl::isSavingGame);
    EXPECT_FALSE(MainControl::IsInteractable);
    ASSERT_TRUE(t.settle());
    EXPECT_TRUE(t.exists("3"));
    EXPECT_FALSE(t.exists("4"));
    EXPECT_EQ(t.ctl().lastSaveSlot, "3");
    // The slot is kept twice: in the control for this run, and in the settings, from which a later
    // start reads it.
    EXPECT_EQ(t.w().settings().getString("lastSaveSlot"), "3");
    EXPECT_TRUE(t.said("Game Saved!"));
    EXPECT_EQ(t.msgText(), "Game Saved!");
    t.frames(130);  // two seconds later the message is gone
    EXPECT_EQ(t.msgText(), "");

    auto r = readSaveFile(t.file("3"));
    ASSERT_TRUE(r) << r.error();
    // Stamp and object count must match the running game for a load to go ahead, as the
    // AnotherStamp and AnotherCount cases below show.
    EXPECT_EQ(r->indexID, tarvex::test::kStamp);
    EXPECT_EQ(r->saveObjData.size(), 3u);
    EXPECT_EQ(r->sceneIndex, 0);
    EXPECT_TRUE(r->saveDateTime && !r->saveDateTime->empty());
    EXPECT_EQ(r->saveObjData[0].position, (std::array<float, 3>{1, 0, 0}));
    EXPECT_EQ(r->saveObjData[1].index, 1);
    ASSERT_TRUE(r->gameProgressData);
    EXPECT_EQ(r->gameProgressData->money, 100);
    ASSERT_TRUE(r->saveCustomData);
    EXPECT_EQ(*r->saveCustomData, SaveCustomData{});
}

TEST(SaveGameControl, QuickSaveInProfileModeUsesTheLastSlot) {
    SaveWorld t;
    t.start();
    t.ctl().qsProfileMode = true;
    // With the profile mode on, "Quick" is a request to reuse this slot: the save goes to 2 and no
    // Quick file appears.
    t.ctl().lastSaveSlot = "2";
    ASSERT_TRUE(SaveGameControl::SaveGame("Quick"));
    ASSERT_TRUE(t.settle());
    EXPECT_TRUE(t.exists("2"));
    EXPECT_FALSE(t.exists("Quick"));
    EXPECT_EQ(t.ctl().saveSlot, "2");
}

// Requests that must not go ahead: the running game stays as it was, nothing is busy afterwards.
struct RefusedLoad {
    const char* name;
    // Runs after the world has started and before the marker values are set. It is a plain
    // function pointer, so a case's lambda cannot capture anything.
    void (*prepare)(SaveWorld&);
    const char* slot;
    const char* message;  // shown to the player; "" none
};

class RefusedLoads : public ::testing::TestWithParam<RefusedLoad> {};

TEST_P(RefusedLoads, LeaveTheRunningGameAsItWas) {
    const RefusedLoad& c = GetParam();
    SaveWorld t;
    t.start();
    c.prepare(t);
    // Marker values that none of the prepared files hold. A load that failed only after applying
    // part of its data would overwrite them.
    t.setMoney(555);
    t.obj("Crate").transform().localPosition = {9, 9, 9};
    t.playerMessages.clear();
    EXPECT_FALSE(SaveGameControl::LoadGame(c.slot, -1));
    EXPECT_FALSE(SaveGameControl::isLoading);
    // The refusal is immediate, but a load runs over frames; a few more show that nothing was left
    // to run later.
    t.frames(5);
    EXPECT_EQ(t.money(), 555);
    EXPECT_EQ(t.obj("Crate").transform().localPosition, (Vec3{9, 9, 9}));
    EXPECT_EQ(t.w().activeScene(), 0);
    EXPECT_FALSE(MainControl::isLoadingGame);
    EXPECT_FLOAT_EQ(t.alpha(), 0);
    if (*c.message) EXPECT_TRUE(t.said(c.message)) << c.name;
    else EXPECT_TRUE(t.playerMessages.empty()) << c.name;
}

// Files that are present but unfit give "Error Loading Save File". The last three cases do have a
// file on disk that a loose lookup could reach (07 read as 7, the climbing name pointing at slot
// 5's file) and are still answered as if there were none.
const RefusedLoad kRefusedLoads[] = {
    {"MissingSlot", [](SaveWorld&) {}, "5", "No Save File to Load!"},
    {"AnotherStamp", [](SaveWorld& t) { writeForeign(t, "5", 78, 3); }, "5", "Error Loading Save File"},
    {"AnotherCount", [](SaveWorld& t) { writeForeign(t, "5", tarvex::test::kStamp, 4); }, "5", "Error Loading Save File"},
    {"Truncated",
     [](SaveWorld& t) {
         // Starts from a file with the right stamp and count, so the cut to 2000 bytes is its only
         // damage.
         writeForeign(t, "5", tarvex::test::kStamp, 3);
         truncateFile(t.file("5"), 2000);
     },
     "5", "Error Loading Save File"},
    {"EmptyFile", [](SaveWorld& t) { std::ofstream(t.file("5")); }, "5", "Error Loading Save File"},
    {"ClimbingSlot", [](SaveWorld& t) { writeForeign(t, "5", tarvex::test::kStamp, 3); }, "../saves/TarvexRangeSave5",
     "No Save File to Load!"},
    {"SlotBeyondNinetyNine", [](SaveWorld& t) { writeForeign(t, "100", tarvex::test::kStamp, 3); }, "100",
     "No Save File to Load!"},
    {"LeadingZero", [](SaveWorld& t) { writeForeign(t, "7", tarvex::test::kStamp, 3); }, "07", "No Save File to Load!"},
};
// gtest builds each test's name from this string, so the names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(SaveGameControl, RefusedLoads, ::testing::ValuesIn(kRefusedLoads),
                         [](const ::testing::TestParamInfo<RefusedLoad>& i) { return std::string(i.param.name); });

TEST(SaveGameControl, SlotsThatAreNotSlotsNeverReachAPath) {
    SaveWorld t;
    t.start();
    for (const char* slot : {"../x", "100", "07", "-1", "Quick/../3"}) {
        EXPECT_FALSE(SaveGameControl::SaveGame(slot)) << slot;
        EXPECT_FALSE(SaveGameControl::isSaving) << slot;
    }
    t.frames(10);
    EXPECT_TRUE(t.savFiles().empty());
    // Where "../x" would land if it were joined unchecked to the folder, or below to the file name
    // prefix.
    EXPECT_FALSE(std::filesystem::exists(t.files.path / "x.sav"));
    EXPECT_FALSE(std::filesystem::exists(t.files.path / "TarvexRangeSave../x.sav"));
}

TEST(SaveGameControl, AStoredSlotThatIsNoSlotReadsQuick) {
    SaveWorld t;
    // Set before start(), because the control takes up the stored slot as it starts.
    t.w().settings().setString("lastSaveSlot", "../../etc/passwd");
    t.start();
    EXPECT_EQ(t.ctl().lastSaveSlot, "Quick");
    EXPECT_EQ(t.ctl().saveSlot, "Quick");
}

TEST(SaveGameControl, AFailedWriteSaysSoAndStoresNothing) {
    struct Case {
        const char* name;
        bool folderIsAFile;  // else the write breaks off half-way
    };
    for (Case c : {Case{"UnwritableFolder", true}, Case{"WriteBreaksOff", false}}) {
        SCOPED_TRACE(c.name);
        SaveWorld t;
        t.start();
        t.ctl().lastSaveSlot = "Quick";
        // an earlier save of the slot stays whole
        ASSERT_TRUE(SaveGameControl::SaveGame("4"));
        ASSERT_TRUE(t.settle());
        const auto before = files::readAll(t.file("4"));
        // The save to slot 4 has just stored "4" in both places. Setting both to "1" makes a slot
        // stored by the failing save visible in either.
        t.w().settings().setString("lastSaveSlot", "1");
        t.ctl().lastSaveSlot = "1";
        if (c.folderIsAFile) {
            // A folder path that runs through a plain file cannot be opened or created, so the
            // write fails before its first byte.
            std::string notADir = t.files.write("plain", "x");
            t.ctl().savePath = notADir + "/";
        } else {
            // Breaks off after 1000 bytes, so part of the new save has been written when the
            // failure comes.
            files::setWriteFailureAfterBytesForTesting(1000);
        }
        t.setMoney(999);
        t.playerMessages.clear();
        ScreenFade::SetOut(false, true);  // as the save screen does before a save
        // The request is accepted; the failure comes up later, while frames run, and reaches the
        // player as a message, not as a return value.
        ASSERT_TRUE(SaveGameControl::SaveGame("4"));
        ASSERT_TRUE(t.settle());
        // Cleared before the checks so that it cannot reach later writes; in the folder case it
        // was not set and this changes nothing.
        files::setWriteFailureAfterBytesForTesting(-1);
        EXPECT_TRUE(t.said("Error Saving Game"));
        EXPECT_FALSE(t.said("Game Saved!"));
        EXPECT_EQ(t.ctl().lastSaveSlot, "1");
        EXPECT_EQ(t.w().settings().getString("lastSaveSlot"), "1");
        EXPECT_FALSE(SaveGameControl::isSaving);
        EXPECT_FLOAT_EQ(t.alpha(), 0);  // the black screen is cleared however the save ended
        EXPECT_EQ(files::readAll(t.file("4")), before);
        auto names = t.savFiles();
        EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n != "TarvexRangeSave4.sav"; }), 0);
    }
}

TEST(SaveGameControl, WriteProtectedDataSavesNothing) {
    SaveWorld t(SaveWorldOptions{.allowWrite = false});
    t.start();
    // Refused at the call itself, like the scene data below; the ten frames then show that nothing
    // is written late.
    EXPECT_FALSE(SaveGameControl::SaveGame("1"));
    EXPECT_FALSE(SaveGameControl::isSaving);
    EXPECT_FALSE(SaveGameControl::SaveSceneData());
    t.frames(10);
    EXPECT_TRUE(t.savFiles().empty());
    EXPECT_TRUE(std::any_of(t.log.begin(), t.log.end(),
                            [](const std::string& l) { return l.find("Write Protected") != std::string::npos; }));
}

TEST(SaveGameControl, NoSaveWhileASceneLoads) {
    SaveWorld t;
    t.start();
    // The scene load is under way from this call until it settles, and in between both requests
    // must be turned away.
    SceneControl::LoadScene(1);
    EXPECT_FALSE(SaveGameControl::SaveGame("1"));
    EXPECT_FALSE(SaveGameControl::LoadGame("1", -1));
    ASSERT_TRUE(t.settle());
    EXPECT_TRUE(t.savFiles().empty());
}

struct KeyCase {
    const char* name;
    int mode;
    bool paused;
    bool expectQuick;
};

class QuickSaveKey : public ::testing::TestWithParam<KeyCase> {};

// With a main control live the binding makes one request for one slot: the controller's own key
// (which would save to the current slot) stays quiet.
TEST_P(QuickSaveKey, OnePressOneRequestOneSlot) {
    const KeyCase& c = GetParam();
    SaveWorld t;
    t.start();
    // A telltale: if the control's own key also reacted, it would save to the current slot and
    // file 5 would appear.
    t.ctl().saveSlot = "5";
    MainControl::GameMode(c.mode);
    t.press("F5");
    ASSERT_TRUE(t.settle());
    EXPECT_EQ(t.exists("Quick"), c.expectQuick);
    EXPECT_FALSE(t.exists("5"));
}

// Of the modes tried here only 1 lets F5 save; in modes 0 and 4 the press must leave no file at
// either slot.
const KeyCase kKeys[] = {{"Mode0", 0, false, false}, {"Mode1", 1, false, true}, {"Mode4", 4, false, false}};
INSTANTIATE_TEST_SUITE_P(SaveGameControl, QuickSaveKey, ::testing::ValuesIn(kKeys),
                         [](const ::testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

TEST(SaveGameControl, QuickLoadWithNoQuickFileChangesNothing) {
    SaveWorld t;
    t.start();
    t.setMoney(321);
    t.press("F9");
    t.frames(3);
    EXPECT_TRUE(t.said("No Save File to Load!"));
    EXPECT_FALSE(SaveGameControl::isLoading);
    EXPECT_EQ(t.money(), 321);
}

TEST(SaveGameControl, QuitWithQuickSaveOnQuitSavesAtOnce) {
    SaveWorld t(SaveWorldOptions{.extraSaveFields = R"(, "quickSaveOnQuit": true)"});
    t.start();
    t.setMoney(4242);
    // A save is otherwise carried out over frames, and none come after quit(), so the whole write
    // has to happen inside this call.
    t.w().quit();  // no frame follows
    ASSERT_TRUE(t.exists("Quick"));
    auto r = readSaveFile(t.file("Quick"));
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->gameProgressData->money, 4242);
    EXPECT_EQ(t.w().settings().getString("lastSaveSlot"), "Quick");
}

TEST(SaveGameControl, SkipNextMsgSuppressesExactlyOne) {
    SaveWorld t;
    t.start();
    // The first save uses the flag up, so the second one speaks. The messages are not cleared in
    // between, so the check for silence has to stand before the second save.
    t.ctl().skipNextMsg = true;
    ASSERT_TRUE(SaveGameControl::SaveGame("1"));
    ASSERT_TRUE(t.settle());
    EXPECT_FALSE(t.said("Game Saved!"));
    ASSERT_TRUE(SaveGameControl::SaveGame("1"));
    ASSERT_TRUE(t.settle());
    EXPECT_TRUE(t.said("Game Saved!"));
}

TEST(SaveGameControl, NextEmptyProfileFillsTheFirstGap) {
    SaveWorld t;
    t.start();
    // The content "x" is no valid save: a slot counts as taken as soon as its file exists. With 0,
    // 1 and 3 taken, the first gap is 2.
    for (const char* s : {"0", "1", "3"}) std::ofstream(t.file(s)) << "x";
    SaveGameControl::SetNextEmptyProfile();
    EXPECT_EQ(t.ctl().saveSlot, "2");
    EXPECT_EQ(t.ctl().lastSaveSlot, "2");
}

TEST(SaveGameControl, ClearForgetsARunningSaveAndTheVisitedScenes) {
    SaveWorld t;
    t.start();
    SaveCustomData* data = SaveGameControl::Data();
    ASSERT_NE(data, nullptr);
    data->intExample = 9;
    // A reference into the asset, used again after Clear(). It stays good only as long as Clear()
    // refills this list and does not replace the asset that holds it.
    auto& first = *t.ctl().saveGameData->currentSaveData.sceneFirstTime;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FALSE(first[0]);  // scene 0 was entered
    // Changed behind the control's back, so finding 8 after Clear() shows that the slot is read
    // from the settings again.
    t.w().settings().setString("lastSaveSlot", "8");
    ASSERT_TRUE(SaveGameControl::SaveGame("3"));
    // One frame gets the save going without finishing it, so Clear() has something to stop.
    t.step();
    SaveGameControl::Clear();
    EXPECT_FALSE(SaveGameControl::isSaving);
    EXPECT_EQ(t.ctl().lastSaveSlot, "8");
    EXPECT_EQ(t.ctl().saveSlot, "8");
    EXPECT_TRUE(first[0] && first[1]);
    EXPECT_EQ(SaveGameControl::Data()->intExample, 1);
    t.frames(10);
    EXPECT_FALSE(t.exists("3"));  // the save was stopped before it wrote
    EXPECT_TRUE(SaveGameControl::SaveGame("3"));  // and the next one is not refused
    ASSERT_TRUE(t.settle());
    EXPECT_TRUE(t.exists("3"));
    EXPECT_TRUE(SaveGameControl::ExistLastSavedFile());
}
