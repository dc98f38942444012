// The career record: recording results, unlocks, world ratings, achievements, rewards, the menu
// canvases, a new career and the upgrade of older records.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "adventure/inv_control.h"
#include "career/lev_current.h"
#include "career_world.h"
#include "platform/core/headless_report.h"
#include "save/weapon_save_data.h"

namespace tarvex::test {
namespace {

using Career = CareerWorld;

// A cell below 0 is a locked level, and 0 is an open one without a rating. World 6 has cells in
// the table but starts with its first level locked.
TEST_F(Career, FreshRecordOpensLevelOneOfFiveWorlds) {
    makeCareer();
    for (int wd = 1; wd <= 5; ++wd) {
        EXPECT_EQ(cell(wd, 1), 0);
        EXPECT_LT(cell(wd, 2), 0);
    }
    EXPECT_LT(cell(6, 1), 0);
}

// The steps run in order on one career, so each starts from what the one before left. "3 after 4"
// means something only because the step above it stored the 4, and a reordered row needs new
// expectations.
TEST_F(Career, RecordingKeepsTheBestAndUnlocksAtMinRating) {
    struct Step {
        const char* name;
        float rating;
        bool overwrite;
        float stored;       // level 1 afterwards
        bool nextUnlocked;  // level 2 afterwards
    };
    const Step steps[] = {
        {"0.8 is stored, the next stays locked", 0.8f, false, 0.8f, false},
        {"exactly 1 unlocks", 1.0f, false, 1.0f, true},
        {"4 is better", 4.0f, false, 4.0f, true},
        {"3 after 4 is not stored", 3.0f, false, 4.0f, true},
        {"an overwrite stores a worse one", 2.0f, true, 2.0f, true},
        {"a rating that is not a number stores nothing non-finite", std::nanf(""), true, 0.0f, true},
        {"infinity neither", std::numeric_limits<float>::infinity(), false, 0.0f, true},
    };
    // The arguments are the record's version and its starting money, as
    // NewCareerTakesTheScenesStartingRecord shows. Starting from 0 lets the sum below be counted
    // from nothing.
    makeCareer(17, 0);
    int expectedMoney = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        GameProgress::SaveIndexData(1, 1, 0, s.rating, 10, s.overwrite);
        // Each step pays 10 whether or not its rating is kept, so the seven steps end at 70.
        expectedMoney += 10;
        EXPECT_FLOAT_EQ(cell(1, 1), s.stored);
        // Unlocking is not taken back: level 2 stays open when an overwrite drops level 1 to 2,
        // and also when the rating that is not a number leaves level 1 at 0.
        EXPECT_EQ(cell(1, 2) >= 0, s.nextUnlocked);
        EXPECT_EQ(gp->gameProgressData.money, expectedMoney) << "money is added every time";
        // One non-finite input must not stay behind in the running value either, where it would
        // spoil whatever is computed from it later.
        EXPECT_TRUE(std::isfinite(gp->value));
    }
}

// World 100 and level -1 lie outside the table. Both calls must pay their 10 and write no cell,
// which makes 20.
TEST_F(Career, AddressesOutsideTheTableKeepOnlyTheMoney) {
    makeCareer(17, 0);
    GameProgress::SaveIndexData(100, 1, 0, 5, 10, false);
    GameProgress::SaveIndexData(1, -1, 0, 5, 10, false);
    EXPECT_EQ(gp->gameProgressData.money, 20);
    // Level 99 is a valid address whose successor is not, so the rating must be stored without the
    // unlock reaching for a level 100.
    GameProgress::SaveIndexData(1, 99, 0, 5, 0, false);  // the last level: nothing beyond to unlock
    EXPECT_FLOAT_EQ(cell(1, 99), 5);
}

// Starting 5 below the largest int and adding 100 would overflow, which is undefined for a signed
// int. The sum must stop at the maximum.
TEST_F(Career, MoneyDoesNotOverflow) {
    makeCareer(17, std::numeric_limits<int>::max() - 5);
    GameProgress::SaveIndexData(1, 1, 0, 1, 100, false);
    EXPECT_EQ(gp->gameProgressData.money, std::numeric_limits<int>::max());
}

// The range is filled in after the component is added to an active object. A caller therefore has
// to register the panel in lev_Currents or call updateRating itself before reading a rating.
Lev_Current* panel(World& w, int world, int from, int to) {
    auto* p = w.createObject("World" + std::to_string(world))->addComponent<Lev_Current>();
    p->world = world;
    p->fromLevel = from;
    p->toLevel = to;
    return p;
}

TEST_F(Career, WorldRatingAveragesTheRangeAndIsRecomputedOnRecording) {
    makeCareer();
    Lev_Current* p = panel(w, 1, 1, 10);
    // Recording finds the panels to recompute through this list. The test never calls updateRating
    // for world 1, so the rating below can come only from SaveIndexData.
    gp->lev_Currents = {p};
    GameProgress::SaveIndexData(1, 1, 0, 5, 0, false);
    // The world's rating sits in the cell of level 0: (5 + 3) / 10 levels = 0.8.
    GameProgress::SaveIndexData(1, 2, 0, 3, 0, false);
    // eight levels at 0 or locked count in the divisor
    EXPECT_FLOAT_EQ(cell(1, 0), 0.8f);
    EXPECT_FLOAT_EQ(p->currentScore, 0.8f);

    // A range whose start is past its end holds no levels. The result is -1, the unrated mark, and
    // not a division by zero.
    Lev_Current* empty = panel(w, 2, 5, 4);
    empty->updateRating();
    EXPECT_EQ(cell(2, 0), -1);
    Lev_Current* clipped = panel(w, 3, 98, 150);  // only 98 and 99 lie in the table
    gp->gameProgressData.worldLevelScore.at(3, 99, 0) = 4;
    // Level 98 is locked and adds 0, level 99 adds 4, and the divisor is the two levels inside the
    // table: 4 / 2 = 2. The cell was written directly, so nothing has recomputed the rating before
    // this call.
    clipped->updateRating();
    EXPECT_FLOAT_EQ(cell(3, 0), 2);
}

TEST_F(Career, AchievementsFollowTheWorldRatings) {
    makeCareer();
    // Entry i goes to world i + 1, into its level 0 cell, without any recording. The achievements
    // are thus tested apart from the averaging.
    auto setWorlds = [&](std::vector<float> r) {
        for (size_t i = 0; i < r.size(); ++i) gp->gameProgressData.worldLevelScore.at(static_cast<int>(i) + 1, 0, 0) = r[i];
    };
    // Sorted, so that the comparisons do not depend on the order in which the achievements are
    // collected.
    auto earned = [&] {
        auto v = gp->achievementsEarned();
        std::sort(v.begin(), v.end());
        return v;
    };
    using V = std::vector<std::string>;
    // Three rated worlds are enough for Soldier while two are still unrated at -1.
    setWorlds({1, 1, 1, -1, -1});
    EXPECT_EQ(earned(), (V{"Soldier"}));
    setWorlds({2, 2, 2, 2, -1});
    EXPECT_EQ(earned(), (V{"SF", "Soldier"}));
    // World 1 alone at 4 brings its own Indoor_1, and the other worlds at 3 bring none of theirs.
    setWorlds({4, 3, 3, 3, 3});
    EXPECT_EQ(earned(), (V{"Indoor_1", "SF", "Soldier", "Veteran"}));
    setWorlds({4.5f, 4.5f, 4.5f, 4.5f, 4.5f});
    EXPECT_EQ(earned(), (V{"Desert_1", "Indoor_1", "MIB", "Outdoor_1", "Plates_1", "SF", "Soldier", "Targets_1", "Veteran"}));

    // Skull looks at single levels: it is missing from the full list above although each world
    // stands at 4.5. The panels supply the ranges to look through, here levels 1 and 2 of five
    // worlds.
    for (int wd = 1; wd <= 5; ++wd) gp->lev_Currents.push_back(panel(w, wd, 1, 2));
    auto has = [&](const std::string& n) {
        auto v = earned();
        return std::find(v.begin(), v.end(), n) != v.end();
    };
    EXPECT_FALSE(has("Skull"));
    for (int wd = 1; wd <= 5; ++wd)
        for (int l = 1; l <= 2; ++l) gp->gameProgressData.worldLevelScore.at(wd, l, 0) = 0.5f;
    EXPECT_TRUE(has("Skull"));
    // One of the ten levels back at 0, open but unrated, is enough to lose it.
    gp->gameProgressData.worldLevelScore.at(5, 2, 0) = 0;
    EXPECT_FALSE(has("Skull"));
}

TEST_F(Career, AdvertRewardPaysAndTellsThePlayer) {
    makeCareer(17, 100);
    Text* t = w.createObject("Money")->addComponent<Text>();
    gp->moneyTxt = {t};
    gp->rewardValue = 250;
    // The reward arrives as a message found by its name, so the handler cannot be renamed without
    // changing this string and its other senders.
    gp->gameObject().sendMessage("giveReward");
    EXPECT_EQ(gp->gameProgressData.money, 350);
    EXPECT_EQ(t->text, "350");
    // The label is right at once, but the message to the player is looked for after a frame has
    // run.
    w.step(kDt);
    EXPECT_TRUE(said("You won 250 Coins for the Ad!"));
}

// Both switches have to be on. activeSelf leaves the parents out, so this tells the canvas's own
// state and not whether an ancestor hides it.
bool shown(Canvas* c) { return c->enabled() && c->gameObject().activeSelf(); }

TEST_F(Career, MenuCanvasesSwitchAndEscapeWalksBack) {
    makeCareer();
    Canvas* lv = gp->levelCanvas.get();
    Canvas* wp = gp->weaponsCanvas.get();
    Canvas* in = gp->inspectCanvas.get();
    EXPECT_FALSE(shown(lv));
    GameProgress::ToogleScreen();
    EXPECT_TRUE(shown(lv));
    EXPECT_TRUE(GameProgress::isVisible);
    // The inspect screen is entered straight from the levels, yet Escape leads to the weapons and
    // then to the levels. The way back is a fixed chain, not a history of visits.
    GameProgress::InspectScreen(true);
    EXPECT_TRUE(shown(in));
    EXPECT_FALSE(shown(lv));
    EXPECT_TRUE(GameProgress::EscScreen());
    EXPECT_TRUE(shown(wp));
    EXPECT_FALSE(shown(in));
    EXPECT_TRUE(GameProgress::EscScreen());
    EXPECT_TRUE(shown(lv));
    // At the end of the chain nothing is closed, and false tells the caller that Escape was not
    // used up here.
    EXPECT_FALSE(GameProgress::EscScreen());
    GameProgress::WeaponScreen(true);
    // Switching off hides all three canvases but remembers the weapons screen, which the next call
    // opens again in place of the levels.
    GameProgress::ToogleScreen();  // off
    EXPECT_FALSE(shown(wp) || shown(lv) || shown(in));
    GameProgress::ToogleScreen();  // reopens the weapons screen
    EXPECT_TRUE(shown(wp));
}

TEST_F(Career, WeaponsScreenOnceAfterARefusedDrill) {
    makeCareer();
    // A new object each time, because the component acts when it comes into the world.
    auto visit = [&] {
        GameObject* g = w.createObject("Menu");
        g->addComponent<EnableGameProgress>();
        return g;
    };
    // The flag is static and outlives the menu object that reads it. The first visit must clear
    // it, or later visits would keep opening the weapons.
    EnableGameProgress::overrideToWeapons = true;
    visit();
    EXPECT_TRUE(shown(gp->weaponsCanvas.get()));
    EXPECT_FALSE(EnableGameProgress::overrideToWeapons);
    visit();
    EXPECT_TRUE(shown(gp->levelCanvas.get()));
}

TEST_F(Career, LevelScreenQuickSavesOnceAfterADrillStarted) {
    makeCareer();
    gp->autoSave = true;
    // This is a one-time request. The test checks that the level screen takes it down, not what
    // was written by the save.
    gp->callSaveOnLevelScreen = true;
    GameProgress::LevelScreen(true);
    EXPECT_FALSE(gp->callSaveOnLevelScreen);
}

TEST_F(Career, ResultsHoldAndCloseRestoresFreePlay) {
    makeCareer();
    // The lock has to be set before the results open, since ShowResults notes the cursor's state
    // at that moment in cursorPreviousResults.
    w.input().setCursorLocked(true);
    MainControl::GameMode(2);
    GameProgress::ShowResults(1, 1, 4, 100, 2, 5);
    EXPECT_EQ(MainControl::gameMode, 0);
    EXPECT_TRUE(GameProgress::cursorPreviousResults);
    EXPECT_TRUE(GameProgress::EscResults());
    // Closing leads to mode 1, not back to the 2 that was set before the results opened.
    GameProgress::CloseResults(true);
    EXPECT_EQ(MainControl::gameMode, 1);
    EXPECT_FALSE(GameProgress::EscResults());
}

TEST_F(Career, NewCareerTakesTheScenesStartingRecord) {
    makeCareer(17, 300);
    GameProgress::SaveIndexData(1, 1, 0, 5, 1000, false);
    // A version other than the scene's, so that the 17 below proves the whole record was replaced
    // and not just its money and ratings.
    gp->gameProgressData.version = 3;
    // The 5 on level 1 had opened level 2 and the money stood at 1300. All of it has to go back to
    // the scene's values.
    GameProgress::Restart();
    EXPECT_EQ(gp->gameProgressData.money, 300);
    EXPECT_EQ(gp->gameProgressData.version, 17);
    EXPECT_EQ(cell(1, 1), 0);
    EXPECT_LT(cell(1, 2), 0);
    EXPECT_EQ(gp->currentCanvas, 1);

    // its first save does not run the upgrade: what the player bought stays
    makeArsenal();
    // The starting counts (10, 20) differ from the live ones (3, 90), so a wrongly run upgrade
    // would show: with an empty save it falls back on the starting counts, as the end of
    // UpgradeOfOlderRecords checks.
    wc->_ammo = {0, 10};
    wc->_ammoTotal = {0, 20};
    wc->ammo = {0, 3};
    wc->ammoTotal = {0, 90};
    GameProgressData saved = gp->gameProgressData;
    WeaponSaveData wsd;
    gp->updateVersion(&saved, &wsd);
    EXPECT_EQ(wc->ammoTotal, (std::vector<int>{0, 90}));
}

TEST_F(Career, RestartUnlocksAllWhenAsked) {
    makeCareer();
    gp->unlockAllLevels = true;
    GameProgress::Restart();
    // Opened levels get 0, so they count as unrated. World 6 stays locked even when all is asked
    // for.
    EXPECT_EQ(cell(5, 99), 0);
    EXPECT_LT(cell(6, 1), 0);
}

TEST_F(Career, UpgradeOfOlderRecords) {
    struct Case {
        const char* name;
        int version;
        bool infinite;
        std::vector<int> ammo, ammoTotal;
        int versionAfter;
        bool keepsItem100;
    };
    // Three pairs of different values tell where a count came from: 7 and 70 are the starting
    // ones, 1 and 11 the live ones, 2 and 22 the saved ones.
    std::vector<int> initialAmmo(50, 7), initialTotal(50, 70);
    std::vector<int> liveAmmo(50, 1), liveTotal(50, 11);
    std::vector<int> savedAmmo(50, 2), savedTotal(50, 22);
    std::vector<int> up16Ammo = savedAmmo, up16Total = savedTotal;
    up16Ammo[48] = 7;
    up16Total[48] = 70;
    // The version 18 row keeps its counts and its number but still loses item 100, so that removal
    // does not depend on the record being older.
    const Case cases[] = {
        {"current version: nothing", 17, false, liveAmmo, liveTotal, 17, true},
        {"a newer record keeps its counts", 18, false, liveAmmo, liveTotal, 18, false},
        {"16: saved counts, weapon 48 from the start", 16, false, up16Ammo, up16Total, 17, false},
        {"1 with infinite ammunition", 1, true, up16Ammo, std::vector<int>(50, -1), 17, false},
    };
    makeCareer();
    makeArsenal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The upgrade writes into the weapon counts, so they are laid out afresh for each case.
        wc->_ammo = initialAmmo;
        wc->_ammoTotal = initialTotal;
        wc->ammo = liveAmmo;
        wc->ammoTotal = liveTotal;
        wc->infiniteAmmo = c.infinite;
        gp->gameProgressData.version = c.version;
        GameProgressData saved;
        saved.version = c.version;
        WeaponSaveData wsd;
        wsd.ammo = savedAmmo;
        wsd.ammoTotal = savedTotal;
        // The inventory is static and still holds the last case's items. Item 101 is the control:
        // it must survive in the cases where 100 is taken away.
        InvControl::InventoryReset();
        InvControl::AddItem(101);
        InvControl::AddItem(100);
        gp->updateVersion(&saved, &wsd);
        EXPECT_EQ(InvControl::Contains(100), c.keepsItem100);
        EXPECT_TRUE(InvControl::Contains(101));
        EXPECT_EQ(wc->ammo, c.ammo);
        EXPECT_EQ(wc->ammoTotal, c.ammoTotal);
        EXPECT_EQ(gp->gameProgressData.version, c.versionAfter);
        // The saved copy has to carry the new version too, or it would count as an old record at
        // the next load.
        EXPECT_EQ(saved.version, c.versionAfter);
    }
    // a save without counts and a short arsenal do not crash
    wc->_ammo = {1};
    // Weapon 48 has no entry in lists this short, so the step that gives its starting counts must
    // check the sizes first. The saved record may also be null.
    wc->_ammoTotal = {};
    gp->gameProgressData.version = 5;
    WeaponSaveData none;
    gp->updateVersion(nullptr, &none);
    // With no saved counts the starting ones are used, and the fifty live entries give way to this
    // single one.
    EXPECT_EQ(wc->ammo, (std::vector<int>{1}));
    EXPECT_EQ(gp->gameProgressData.version, 17);
    InvControl::InventoryReset();
}

TEST_F(Career, SecondCareerDestroysItself) {
    makeCareer(17, 100);
    GameProgress* first = gp;
    GameObject* g = w.createObject("Second");
    g->addComponent<GameProgress>();
    // The removal is visible after a frame. The whole object goes, not just the component, and
    // current never moves to the newcomer.
    w.step(kDt);
    EXPECT_EQ(GameProgress::current, first);
    EXPECT_EQ(w.find("Second"), nullptr);
}

TEST_F(Career, HeadlessReportListsMoneyAndRatedLevels) {
    makeCareer(17, 42);
    // 42 at the start and 8 from this result give the 50 below. The second recording pays nothing.
    GameProgress::SaveIndexData(2, 3, 0, 4.5f, 8, false);
    GameProgress::SaveIndexData(1, 1, 0, 0, 0, false);  // played without a rating: not listed
    auto doc = nlohmann::json::parse(HeadlessReport::build(w));
    const auto& c = doc["career"];
    EXPECT_EQ(c["money"], 50);
    // Stops here on a wrong size, since the next lines index the first entry.
    ASSERT_EQ(c["ratings"].size(), 1u);
    EXPECT_EQ(c["ratings"][0]["world"], 2);
    EXPECT_EQ(c["ratings"][0]["level"], 3);
    EXPECT_FLOAT_EQ(c["ratings"][0]["rating"].get<float>(), 4.5f);
}

}  // namespace
}  // namespace tarvex::test
