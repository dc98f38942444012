// The tip cards: the series shown call by call, its end after two passes, cards asked by number,
// tips switched off, Escape, and the callers that switch themselves off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/call_quick_tip.h"
#include "career/quick_tips.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace tarvex::test {
namespace {

struct Tips : ::testing::Test {
    void SetUp() override {
        // The pointer is static and may still lead to the viewer of an earlier test, whose world
        // is gone.
        QuickTips::current = nullptr;
        GameObject* g = w.createObject("QuickTips");
        // Switched off while it is put together, so the viewer meets its image and five cards when
        // it is created.
        g->setActive(false);
        g->addComponent<Canvas>();
        tips = g->addComponent<QuickTips>();
        tips->tipImg = w.createObject("Card", &g->transform())->addComponent<Image>();
        for (int i = 0; i < 5; ++i) tips->tips.push_back(Sprite::make("card" + std::to_string(i), 4, 4));
        g->setActive(true);  // creation: the viewer hides itself
    }
    /// The card on screen, -1 when none.
    int shown() const {
        // Both have to agree: the viewer's own flag and the canvas that draws the card.
        if (!QuickTips::CheckIsShowing() || !tips->gameObject().getComponent<Canvas>()->enabled()) return -1;
        // Each card is a sprite of its own, so comparing the pointers gives its number.
        for (size_t i = 0; i < tips->tips.size(); ++i)
            if (tips->tipImg->sprite == tips->tips[i]) return static_cast<int>(i);
        return -1;
    }
    // The default -99 tells a key never written from the stored 0 of a fresh series and from -1,
    // tips off.
    int stored() { return w.settings().getInt(QuickTips::kTipIndexKey, -99); }

    World w;
    QuickTips* tips = nullptr;
};

TEST_F(Tips, TheSeriesRunsTwiceThenSwitchesItselfOff) {
    EXPECT_EQ(stored(), 0) << "written when absent";
    EXPECT_FALSE(QuickTips::CheckIsShowing());
    std::vector<int> seen;
    // Two passes over cards 1 to 4 take eight calls. The ninth shows nothing and stores -1. Card 0
    // is not part of the series.
    for (int call = 0; call < 9; ++call) {
        QuickTips::Show(-1);
        seen.push_back(shown());
        if (shown() > 0) { EXPECT_EQ(stored(), shown()); }
        QuickTips::Hide();
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4, -1}));
    EXPECT_EQ(stored(), -1);
    EXPECT_FALSE(QuickTips::CheckActive());
}

TEST_F(Tips, ACardByNumberOnlyWhileTipsAreOn) {
    QuickTips::Show(3);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(stored(), 3);
    EXPECT_TRUE(QuickTips::EscClose());
    EXPECT_EQ(shown(), -1);
    EXPECT_FALSE(QuickTips::EscClose()) << "nothing left to close";

    QuickTips::Disable();
    QuickTips::Show(3);
    EXPECT_EQ(shown(), -1);
    EXPECT_EQ(tips->currentIndex, -1) << "the player's choice is kept";
    EXPECT_EQ(stored(), -1);
    // This lifts the -1 left by Disable, and the series starts again at card 1.
    QuickTips::ResetCount();
    QuickTips::Show(-1);
    EXPECT_EQ(shown(), 1);
}

TEST_F(Tips, BrowsingWrapsAndIsNotStored) {
    QuickTips::Show(4);
    // Browsing runs round cards 1 to 4 and skips 0, so the card after 4 is 1 and the one before 1
    // is 4.
    QuickTips::ShowNext();
    EXPECT_EQ(shown(), 1);
    QuickTips::ShowPrev();
    EXPECT_EQ(shown(), 4);
    QuickTips::ShowPrev();
    EXPECT_EQ(shown(), 3);
    // Still the 4 that Show stored, although card 3 is on the screen.
    EXPECT_EQ(stored(), 4);
}

TEST_F(Tips, CallersShowOnTheirOccasionAndSwitchOffWithTheTips) {
    GameObject* g = w.createObject("Caller");
    g->setActive(false);
    CallQuickTip* call = g->addComponent<CallQuickTip>();
    call->showOnEnable = true;
    call->timeDisable = 1.0f;
    g->setActive(true);
    EXPECT_EQ(shown(), 1);
    // 30 frames are half a second. The 31 that follow make 61, just past the second in
    // timeDisable.
    w.runFrames(30, 1.0f / 60);
    EXPECT_EQ(shown(), 1);
    w.runFrames(31, 1.0f / 60);
    EXPECT_EQ(shown(), -1) << "closed after timeDisable";
    EXPECT_TRUE(g->activeSelf());

    QuickTips::Disable();
    // The caller notices that tips are off when a frame runs, not at the call to Disable.
    w.runFrames(1, 1.0f / 60);
    EXPECT_FALSE(g->activeSelf()) << "a caller with tips off switches itself off";
    g->setActive(true);
    EXPECT_EQ(shown(), -1);
}

TEST_F(Tips, ACardStaysItsTimeWhateverTheOtherCallersHaveCounted) {
    // a timed caller that has counted 7 of its 10 seconds, and one calling a card up now
    GameObject* timed = w.createObject("Timed");
    CallQuickTip* every = timed->addComponent<CallQuickTip>();
    every->showTimed = 10;
    every->timeDisable = 4;
    // 420 frames are 7 seconds, short of the 10 that would call a card up but already past the 4
    // of timeDisable. A count shared between callers would close the new card at once.
    w.runFrames(420, 1.0f / 60);
    ASSERT_EQ(shown(), -1);
    GameObject* now = w.createObject("Now");
    now->setActive(false);
    CallQuickTip* call = now->addComponent<CallQuickTip>();
    call->showOnEnable = true;
    call->timeDisable = 4;
    now->setActive(true);
    ASSERT_EQ(shown(), 1);
    w.runFrames(180, 1.0f / 60);
    EXPECT_EQ(shown(), 1) << "three seconds on: the timed caller's count does not close it";
    // 180 and 66 frames make 4.1 seconds, just over the card's own time.
    w.runFrames(66, 1.0f / 60);
    EXPECT_EQ(shown(), -1) << "closed after its four seconds";
}

}  // namespace
}  // namespace tarvex::test
