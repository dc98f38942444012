// The level screen's world panels and level slots, and the results screen's presentation: what
// each shows for a career table, the order of the result sounds and when the buttons open.
#include <string>
#include <vector>

#include "../shell/sound/snd_fixture.h"
#include "career/lev_current.h"
#include "career/lev_slot.h"
#include "career/results_panel.h"
#include "career_world.h"
#include "platform/core/input_script.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "text/string_gui.h"

namespace tarvex::test {
namespace {

struct LevelScreens : CareerWorld {
    GameObject* obj(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject* g = w.createObject(name, parent ? &parent->transform() : nullptr);
        g->setActive(active);
        return g;
    }
    Slider* slider(GameObject* parent) { return obj("Bar", parent)->addComponent<Slider>(); }

    // The slot is built inactive and returned that way, so its parts are all in place before
    // activation makes it refresh. The caller switches it on after preparing the table.
    Lev_Slot* makeSlot(int world, int level) {
        GameObject* g = obj("Slot", nullptr, false);
        Lev_Slot* s = g->addComponent<Lev_Slot>();
        s->world = world;
        s->level = level;
        s->locked = obj("Locked", g);
        s->unlocked = obj("Unlocked", g);
        s->gold = obj("Gold", g);
        s->silver = obj("Silver", g);
        s->bronze = obj("Bronze", g);
        s->rateSlider = slider(g);
        s->levelTxt = obj("Level", g)->addComponent<Text>();
        return s;
    }
};

// An empty reference counts as off. Parents are left out, so a part can be on inside a hidden
// panel.
bool on(const Ref<GameObject>& g) { return g.get() && g->activeSelf(); }

TEST_F(LevelScreens, SlotShowsLockBarMarkerAndMedalByRating) {
    struct Case {
        float rating;
        bool locked, marker;
        const char* medal;  // "" none
    } cases[] = {
        {-1, true, false, ""}, {0, false, true, ""},          {1.9f, false, true, ""},
        {2.5f, false, false, "bronze"}, {3.5f, false, false, "silver"}, {4.5f, false, false, "gold"},
    };
    makeCareer();
    Lev_Slot* s = makeSlot(1, 3);
    s->gameObject().setActive(true);
    // One slot goes through all the ratings, so each refresh also has to switch off what the
    // rating before had switched on, such as bronze when silver comes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rating);
        gp->gameProgressData.worldLevelScore.at(1, 3, 0) = c.rating;
        s->refresh();
        EXPECT_EQ(on(s->locked), c.locked);
        EXPECT_EQ(on(s->unlocked), c.marker);
        EXPECT_EQ(s->rateSlider->gameObject().activeSelf(), !c.locked);
        // The bar runs from 0 to 1 over five points, so 2.5 gives 0.5. A locked level shows 0 and
        // not the -0.2 its -1 would give.
        EXPECT_FLOAT_EQ(s->rateSlider->value, c.locked ? 0 : c.rating / 5);
        EXPECT_EQ(on(s->bronze), std::string(c.medal) == "bronze");
        EXPECT_EQ(on(s->silver), std::string(c.medal) == "silver");
        EXPECT_EQ(on(s->gold), std::string(c.medal) == "gold");
        EXPECT_EQ(s->levelTxt->text, "3");
    }
}

TEST_F(LevelScreens, LockedSlotOnlyRefusesAndUnlockOpensIt) {
    makeCareer();
    Lev_Slot* s = makeSlot(1, 2);
    s->gameObject().setActive(true);
    // No refresh is called here: activation alone has to read the table, where level 2 of a new
    // career is locked.
    EXPECT_TRUE(on(s->locked));
    s->click();  // locked: nothing starts
    w.step(kDt);
    // A refused click must not leave a chosen level behind either.
    EXPECT_EQ(gp->levelIndex, 0);
    s->unlockLevel();
    EXPECT_FLOAT_EQ(cell(1, 2), 0);
    EXPECT_FALSE(on(s->locked));
    gp->gameProgressData.worldLevelScore.at(1, 2, 0) = 3;
    s->unlockLevel();  // an open level keeps its rating
    EXPECT_FLOAT_EQ(cell(1, 2), 3);
}

// The required world 1 must reach a rating of 2 for world 2 to open. The third row leaves world 1
// at 0.5 and opens all the same, because world 2 has a rating already.
TEST_F(LevelScreens, AnUnratedWorldOpensOnItsConditions) {
    struct Case {
        float world1, world2;
        bool open;
    } cases[] = {
        {2.0f, -1, true},    // exactly the required rating
        {1.99f, -1, false},  // just below
        {0.5f, 0.5f, true},  // a world already rated is open without asking
    };
    makeCareer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world1);
        auto& t = gp->gameProgressData.worldLevelScore;
        t.at(1, 0, 0) = c.world1;
        t.at(2, 0, 0) = c.world2;
        // A new career has level 1 of each of its five worlds open. It is locked by hand here, or
        // the check at the end could not tell whether the panel opened it.
        t.at(2, 1, 0) = -1;
        Lev_Slot* first = makeSlot(2, 1);
        GameObject* g = obj("World2", nullptr, false);
        // Added to an inactive object, so that the conditions and the slot are filled in before
        // the first refresh, which activation triggers.
        Lev_Current* p = g->addComponent<Lev_Current>();
        p->world = 2;
        p->fromLevel = 1;
        p->toLevel = 10;
        p->requiredWorlds = {1};
        p->requiredRatings = {2};
        p->firstLev_Slot = first;
        p->locked = obj("Lock", g);
        p->rateSlider = slider(g);
        g->setActive(true);  // refreshes
        EXPECT_EQ(p->isLocked, !c.open);
        EXPECT_EQ(on(p->locked), !c.open);
        EXPECT_EQ(p->rateSlider->gameObject().activeSelf(), c.open);
        // the first level opens only through the conditions
        EXPECT_EQ(t.at(2, 1, 0) >= 0, c.open && c.world2 == -1);
    }
}

struct Results : LevelScreens {
    // The sound control comes first, since the tests listen on its main source. The panel is then
    // built under the career's results canvas, and closing the results hides it with the canvas.
    void SetUp() override {
        LevelScreens::SetUp();
        w.instantiate(Template::load("shell/snd_control"));
        snd = SndControl::current;
        ASSERT_NE(snd, nullptr);
        mainSrc = snd->mainSource.get();
        makeCareer();
        GameObject* canvasObj = &gp->resultsCanvas->gameObject();
        GameObject* g = obj("Panel", canvasObj);
        panel = g->addComponent<ResultsPanel>();
        // The lengths of the tones set the waits the tests expect: the win sound of 1 second holds
        // for 0.7, the cheer of 0.5 for a full second.
        panel->winSnd = win = tone("win", 1.0f);
        panel->failSnd = fail = tone("fail", 1.0f);
        panel->yeahSnd = yeah = tone("yeah", 0.5f);
        panel->money1Snd = m1 = tone("m1", 0.3f);
        panel->money2Snd = m2 = tone("m2", 0.3f);
        panel->money3Snd = m3 = tone("m3", 0.3f);
        panel->winPanel = obj("Win", g);
        panel->failPanel = obj("Fail", g);
        panel->gold = obj("Gold", g);
        panel->silver = obj("Silver", g);
        panel->bronze = obj("Bronze", g);
        panel->winMoney = obj("WinMoney", g);
        panel->money = obj("Money", g)->addComponent<Text>();
        panel->rateSlider = slider(g);
        panel->homeBut = obj("Home", g)->addComponent<Button>();
        panel->retryBut = obj("Retry", g)->addComponent<Button>();
        panel->nextBut = obj("Next", g)->addComponent<Button>();
        // ShowResults reaches the panel through this field. Without it the career would have
        // nothing to fill or to play.
        gp->resultsPanel = panel;
    }
    void TearDown() override {
        // The static pointer would otherwise outlive this world's sound control and be found by
        // the next test. LevelScreens adds no teardown of its own, so the career's is called
        // directly.
        SndControl::current = nullptr;
        CareerWorld::TearDown();
    }

    struct Heard {
        std::string clip;
        float at;
    };
    /// Runs `seconds` of frames, noting when each result sound starts.
    std::vector<Heard> listen(float seconds, float* buttonsAt) {
        std::vector<Heard> heard;
        const std::shared_ptr<AudioClip> clips[] = {win, fail, yeah, m1, m2, m3};
        // A clip is noted when it goes from silent to playing, so one that sounds for many frames
        // is listed once.
        std::vector<bool> playing(6, false);
        float t = 0;
        *buttonsAt = -1;
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            w.step(kDt);
            // Time is counted after the frame has run, so a start is noted up to a frame late. The
            // 0.05 tolerance in the tests covers this.
            t += kDt;
            for (size_t k = 0; k < 6; ++k) {
                const bool now = mainSrc->isClipPlaying(clips[k]);
                if (now && !playing[k]) heard.push_back({clips[k]->name(), t});
                playing[k] = now;
            }
            // The home button stands for the moment the buttons open. The time stays -1 if that
            // never happens within the span listened to.
            if (*buttonsAt < 0 && panel->homeBut->interactable) *buttonsAt = t;
        }
        return heard;
    }

    SndControl* snd = nullptr;
    AudioSource* mainSrc = nullptr;
    ResultsPanel* panel = nullptr;
    // The fixture keeps its own hold on the clips, so listen can still ask for a sound after a
    // test has taken it from the panel.
    std::shared_ptr<AudioClip> win, fail, yeah, m1, m2, m3;
};

TEST_F(Results, AGoldRunPlaysWinCheerAndTheThirdMoneySoundThenOpensTheButtons) {
    // Without this the next button would stay closed at the end, as the failed run below shows.
    gp->gameProgressData.worldLevelScore.at(1, 2, 0) = 0;  // the next level is open
    // The bar shows 4.6 / 5 = 0.92.
    GameProgress::ShowResults(1, 1, 4.6f, 150, 3, 5);
    EXPECT_TRUE(on(panel->winPanel));
    EXPECT_TRUE(on(panel->gold));
    EXPECT_FALSE(on(panel->silver) || on(panel->bronze) || on(panel->failPanel));
    EXPECT_FALSE(on(panel->winMoney)) << "the money shows after the banner's sounds";
    EXPECT_EQ(panel->money->text, "+150");
    EXPECT_NEAR(panel->rateSlider->value, 0.92f, 1e-5);
    EXPECT_FALSE(panel->homeBut->interactable || panel->retryBut->interactable || panel->nextBut->interactable);
    // Escape is refused while the sounds run, in step with the buttons.
    EXPECT_FALSE(GameProgress::EscResults());

    float buttonsAt = 0;
    // The waits add up: win at 0.25, the cheer at 0.95, the money sound at 1.95 and the buttons at
    // 2.95. Five seconds cover them all.
    auto heard = listen(5, &buttonsAt);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].clip, "win");
    EXPECT_EQ(heard[1].clip, "yeah");
    EXPECT_EQ(heard[2].clip, "m3");
    EXPECT_NEAR(heard[0].at, 0.25f, 0.05f);
    EXPECT_NEAR(heard[1].at, 0.25f + 0.7f, 0.05f);  // 0.7 of the win sound
    EXPECT_NEAR(heard[2].at, 0.95f + 1.0f, 0.05f);  // a second of cheering
    EXPECT_NEAR(buttonsAt, 1.95f + 1.0f, 0.05f) << "usable only after the last sound's wait";
    EXPECT_TRUE(on(panel->winMoney));
    EXPECT_TRUE(panel->retryBut->interactable);
    EXPECT_TRUE(panel->nextBut->interactable);
    EXPECT_TRUE(GameProgress::EscResults());
}

TEST_F(Results, AFailedRunWithoutMoneyShowsNoMedalAndNoMoney) {
    // Emptied first, so that the check below proves the panel writes nothing for a run without
    // money, not even "+0".
    panel->money->text = "";
    GameProgress::ShowResults(1, 1, 2.4f, 0, 0, 5);
    float buttonsAt = 0;
    auto heard = listen(3, &buttonsAt);
    EXPECT_TRUE(on(panel->failPanel));
    EXPECT_FALSE(on(panel->winPanel) || on(panel->gold) || on(panel->silver) || on(panel->bronze));
    EXPECT_FALSE(on(panel->winMoney));
    EXPECT_EQ(panel->money->text, "");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].clip, "fail");
    // The fail sound starts at 0.25 and is followed by a wait of 1.1, so the buttons open at 1.35.
    EXPECT_NEAR(buttonsAt, 0.25f + 1.1f, 0.05f);
    EXPECT_FALSE(panel->nextBut->interactable) << "level 2 is still locked";
}

TEST_F(Results, MoneyLevelsPickTheirSoundAndMissingSoundsSkipTheirWaits) {
    struct Case {
        int moneyLevel;
        bool dropSounds;
        std::vector<std::string> heard;
        // A 3.0 gets no cheer, so the money sound follows straight on the win sound's 0.7 seconds.
        // The two money levels differ in the wait after it: 0.5 and 0.75.
        float buttonsAt;
    } cases[] = {
        {1, false, {"win", "m1"}, 0.25f + 0.7f + 0.5f},
        {2, false, {"win", "m2"}, 0.25f + 0.7f + 0.75f},
        {3, true, {}, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moneyLevel);
        // The sounds are not put back, so a row that drops them has to stay the last.
        if (c.dropSounds) panel->winSnd = panel->yeahSnd = panel->money1Snd = nullptr;
        // Level 99 is the last of its world. The next button has nowhere to lead, although the run
        // was won.
        GameProgress::ShowResults(1, 99, 3.0f, 50, c.moneyLevel, 5);
        float buttonsAt = 0;
        auto heard = listen(3, &buttonsAt);
        std::vector<std::string> names;
        for (const Heard& h : heard) names.push_back(h.clip);
        EXPECT_EQ(names, c.heard);
        EXPECT_NEAR(buttonsAt, c.buttonsAt, 0.05f);
        EXPECT_TRUE(on(panel->bronze));
        EXPECT_TRUE(on(panel->winMoney));
        EXPECT_FALSE(panel->nextBut->interactable) << "no level after 99";
        // Closing must lock the buttons again. Otherwise the next row would find them open in its
        // first frame and measure a wrong time.
        GameProgress::CloseResults(false);
        EXPECT_FALSE(panel->homeBut->interactable);
    }
}

TEST_F(Results, RetryClosesTheResultsAndRunsTheDrillAgain) {
    makeArsenal();
    makeLane(1, 1);
    ASSERT_TRUE(runDrill({.points = 100}));
    // The drill ends in the results by itself. EscResults turns true when the presentation is
    // over, which is when a player could click.
    ASSERT_TRUE(runUntil([&] { return GameProgress::EscResults(); }, 10));
    EXPECT_EQ(MainControl::GameMode(), 0);
    // The panel must show the rating that was recorded, not one worked out separately.
    EXPECT_FLOAT_EQ(panel->currentScore, cell(1, 1));
    panel->clickRetry();
    EXPECT_FALSE(GameProgress::EscResults());
    EXPECT_FALSE(panel->gameObject().activeInHierarchy());
    // The drill is not expected to run straight after the click, so it gets a moment to start.
    EXPECT_TRUE(runUntil([&] { return drill->isRunning; }, 1));
}

}  // namespace
}  // namespace tarvex::test

namespace tarvex::test {
namespace {

// The other tests wire a panel by hand. This one loads the template and checks that its
// references, clips and labels are filled in, which a missing link in the data would break.
TEST(ResultsTemplate, TheCareerOfTheControllersShowsTheShippedResultsScreen) {
    World w;
    w.instantiate(Template::load("shell/controllers"));
    GameProgress* gp = GameProgress::current;
    ASSERT_NE(gp, nullptr);
    ResultsPanel* p = gp->resultsPanel.get();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(gp->resultsCanvas.get(), nullptr);
    EXPECT_FALSE(gp->resultsCanvas->gameObject().activeInHierarchy()) << "hidden until a drill ends";
    // Asserted, because the length is read through the pointer on the next line.
    for (const auto* clip : {&p->winSnd, &p->failSnd, &p->yeahSnd, &p->money1Snd, &p->money2Snd, &p->money3Snd}) {
        ASSERT_NE(*clip, nullptr);
        EXPECT_GT((*clip)->length(), 0.2f);
    }
    EXPECT_TRUE(p->rateSlider.get() && p->winPanel.get() && p->failPanel.get() && p->gold.get() && p->silver.get() &&
                p->bronze.get() && p->winMoney.get() && p->money.get());
    ASSERT_TRUE(p->homeBut.get() && p->retryBut.get() && p->nextBut.get());

    // every label of the screen in each of the three languages
    auto* labels = p->gameObject().getComponent<StringGUI>();
    ASSERT_NE(labels, nullptr);
    ASSERT_EQ(labels->stringLanguages.size(), 3u);
    for (const auto& lang : labels->stringLanguages) {
        // Each language needs one string per label. A shorter list would leave a label without its
        // text.
        ASSERT_EQ(lang.strings.size(), labels->texts.size());
        for (const auto& s : lang.strings) EXPECT_FALSE(s.empty());
    }
    for (const auto& t : labels->texts) EXPECT_NE(t.get(), nullptr);
    labels->setLanguage(2);
    // The caption is looked for on the button's first child, so the order of the children in the
    // template matters here.
    EXPECT_EQ(p->homeBut->gameObject().transform().child(0)->gameObject().getComponent<Text>()->text, "В МЕНЮ");

    GameProgress::ShowResults(1, 1, 3.6f, 100, 2, 5);
    EXPECT_TRUE(p->isActiveAndEnabled());
    EXPECT_TRUE(p->silver->activeSelf());
    // Long enough for the win and money sounds with their waits, after which the buttons are open.
    w.runFrames(240, kDt);
    EXPECT_TRUE(p->homeBut->interactable);
    EXPECT_TRUE(GameProgress::EscResults());
    p->clickHome();
    EXPECT_FALSE(gp->resultsCanvas->gameObject().activeInHierarchy());
    // There is no fixture here to clear the static pointer before the world is destroyed.
    SndControl::current = nullptr;
}

}  // namespace
}  // namespace tarvex::test
