// Rewarded and timed adverts on the desktop: the house advert card through the advertising
// service, the reward paid by the career, the skipped and connect messages, the retries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "career/game_progress.h"
#include "platform/core/input_script.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/services/house_ads.h"
#include "platform/services/services.h"
#include "shell/ads_control.h"
#include "shell/main_control.h"
#include "text/string_data_base.h"

using namespace tarvex;
using services::HouseAdCard;

namespace {

/// Counts the presses the game's readers see of a few keys and the left mouse button.
class KeyProbe : public Component {
public:
    int seen = 0;
    void update() override {
        // A key counts once a frame however it changed, and any press adds one more below. W alone
        // thus adds 2 in the frame it goes down and 1 in the frame it comes up.
        for (KeyCode k : {KeyCode::Escape, KeyCode::W, KeyCode::F5, KeyCode::Mouse0})
            if (input().getKeyDown(k) || input().getKeyUp(k)) ++seen;
        // Also catches presses of keys that are not in the list above.
        if (input().anyKeyDown()) ++seen;
    }
};

constexpr float kStep = 0.25f;  // exact in binary: timings below add up exactly

// One advert scene per test: console, string table, career and the advert control from its
// template. The listener captures this object's address, so it must stay where it was built.
// Player messages collect in heard, in order.
struct AdsWorld {
    World world;
    AdsControl* ads = nullptr;
    GameProgress* career = nullptr;
    GameObject* root = nullptr;
    std::vector<std::string> heard;

    explicit AdsWorld(const std::string& card = "ui/house_ad") {
        MainControl::ResetStatics();
        // The service is in place before the control's template is created, because the control
        // turns to it in its first frame.
        services::installAds(std::make_unique<services::HouseAds>(card));
        world.addPlayerMessageListener([this](long long, const std::string& t, const std::string&) { heard.push_back(t); });
        world.instantiate(Template::load("ui/console"));
        world.instantiate(Template::load("ui/string_data_base"));
        career = world.createObject("Career")->addComponent<GameProgress>();
        // The amount that appears both in the money checks and in the "You won 1250 Coins" text.
        career->rewardValue = 1250;
        root = world.instantiate(Template::load("shell/ads_control"));
        ads = AdsControl::current;
        // The reward goes to the objects listed here. Without the career in the list nothing would
        // raise the money that the tests read.
        if (ads) ads->sendRewardMsgs = {Ref<GameObject>(&career->gameObject())};
    }
    // The step after destroy() lets the control go while the service is still installed; only then
    // are the service and the statics cleared for the next test.
    ~AdsWorld() {
        if (root) world.destroy(root);
        world.step(kStep);
        services::installAds(nullptr);
        MainControl::ResetStatics();
    }
    void frames(int n) { world.runFrames(n, kStep); }
    HouseAdCard* card() const { return world.findObjectOfType<HouseAdCard>(); }
    // Finds inactive children too, which the tests need for panels that are closed. Returns null
    // when the path does not exist.
    GameObject* child(const std::string& path) const {
        Transform* t = root->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
    int money() const { return career->gameProgressData.money; }
    // Counts whole-text matches only; each comparison adds 0 or 1.
    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& h : heard) n += h == text;
        return n;
    }
};

}  // namespace

TEST(AdsControl, TheServiceAnswersAFrameLaterAndTheOfferStandsInTheMenus) {
    AdsWorld t;
    ASSERT_NE(t.ads, nullptr);
    t.frames(1);  // start: the service is asked to initialise
    EXPECT_FALSE(t.ads->isInitialized);
    EXPECT_TRUE(t.child("EarnCoins")->activeSelf());
    t.frames(1);
    EXPECT_TRUE(t.ads->isInitialized);
    // The offer follows the game mode when a frame runs, so each change of mode is followed by one
    // frame before the button is looked at.
    MainControl::gameMode = 1;
    t.frames(1);
    EXPECT_FALSE(t.child("EarnCoins")->activeSelf());
    MainControl::gameMode = 0;
    t.frames(1);
    // the offer button opens the offer panel, its "no" closes it
    t.child("EarnCoins")->getComponent<Button>()->click();
    EXPECT_TRUE(t.child("Offer")->activeSelf());
    t.child("Offer/Panel/NoThanks")->getComponent<Button>()->click();
    EXPECT_FALSE(t.child("Offer")->activeSelf());
}

TEST(AdsControl, CompletedVideosPayOnceAndSkippedOnesTellThePlayer) {
    struct Case {
        bool rewarded;  // the rewarded placement, else an interstitial
        bool rewardAll;
        bool closeEarly;
        bool paid;
    };
    // A video that runs to its end pays if it was rewarded or if rewardAll is set. The fourth row
    // is neither, so it pays nothing; the last qualifies on both counts but is closed early, which
    // loses the reward.
    const Case cases[] = {
        {true, true, false, true},
        {true, false, false, true},
        {false, true, false, true},
        {false, false, false, false},
        {true, true, true, false},
    };
    const std::string won = "You won 1250 Coins for the Ad!";
    const std::string skipped = AdsControl::skippedMessage(0);
    for (const Case& c : cases) {
        AdsWorld t;
        ASSERT_NE(t.ads, nullptr);
        t.ads->rewardAll = c.rewardAll;
        // Two frames are what the service needs to report itself initialised; a request before
        // that would take the retry path instead.
        t.frames(2);
        ASSERT_TRUE(t.ads->isInitialized);
        const int before = t.money();
        if (c.rewarded) {
            // through the offer panel's button, as the player does it
            t.ads->openSelectAds(true);
            t.child("Offer/Panel/Watch")->getComponent<Button>()->click();
            EXPECT_FALSE(t.child("Offer")->activeSelf());
        } else {
            AdsControl::ShowInterstitialAd();
        }
        EXPECT_TRUE(t.child("Waiting")->activeSelf());
        EXPECT_EQ(t.card(), nullptr);  // loaded, then shown, a frame apart each
        // One frame for the load and one for the show, after which the card must exist.
        t.frames(2);
        HouseAdCard* card = t.card();
        ASSERT_NE(card, nullptr);
        if (c.closeEarly) {
            // Four frames are 1 s, well inside the countdown, so this close counts as a skip.
            t.frames(4);
            card->closeButton->click();
        }
        // the countdown runs on unscaled time: the pause does not hold it
        t.world.time().setTimeScale(0);
        // 24 frames of 0.25 s give 6 s of unscaled time while the time scale is 0. An
        // uninterrupted card must finish and close by itself within them; after an early close
        // they merely pass.
        t.frames(24);
        t.world.time().setTimeScale(1);
        t.frames(2);
        EXPECT_EQ(t.card(), nullptr);
        EXPECT_FALSE(t.child("Waiting")->activeSelf());
        // Checks the difference from the starting money, so a double payment of 2500 would fail as
        // surely as none.
        EXPECT_EQ(t.money(), before + (c.paid ? 1250 : 0)) << c.rewarded << c.rewardAll << c.closeEarly;
        EXPECT_EQ(t.count(won), c.paid ? 1 : 0);
        // An interstitial that ends without a reward produces neither message; the skipped text
        // belongs to the early close alone.
        EXPECT_EQ(t.count(skipped), c.closeEarly ? 1 : 0);
    }
}

TEST(AdsControl, TimedInterstitialsKeepTheirIntervalAfterTheFirst) {
    AdsWorld t;
    ASSERT_NE(t.ads, nullptr);
    t.ads->useTimedADs = true;
    t.ads->sendMsgReward = false;
    t.frames(2);
    // Waits, asks for a timed advert, and tells whether a card appeared. The card is closed again
    // so that it cannot stand in the way of the next request. The three frames after the request
    // add 0.75 s to the next wait.
    const auto shows = [&](double afterSeconds) {
        t.frames(static_cast<int>(afterSeconds / kStep));
        AdsControl::ShowTimedAD();
        t.frames(2);
        HouseAdCard* card = t.card();
        if (card) card->close();
        t.frames(1);
        return card != nullptr;
    };
    // Counted from this request, the next ones fall at about 100.75 s and 301.5 s, and the last
    // comes 10.75 s after the second card. The interval therefore has to lie between the first two
    // figures.
    EXPECT_TRUE(shows(0));     // the first of the run
    EXPECT_FALSE(shows(100));  // 100 s later: too soon
    EXPECT_TRUE(shows(200));   // 300 s after the first
    EXPECT_FALSE(shows(10));
}

TEST(AdsControl, WithoutTheCardSevenRetriesFiveSecondsApartThenTheConnectMessage) {
    for (int language : {0, 1, 2}) {
        // The card's template does not exist, so the service never becomes ready and each request
        // ends in a retry.
        AdsWorld t("ui/no_such_card");
        ASSERT_NE(t.ads, nullptr);
        StringDataBase::SetLanguage(language);
        t.frames(2);
        EXPECT_FALSE(t.ads->isInitialized);
        AdsControl::ShowRewardedVideo();
        // The failed first request counts at once, before any waiting.
        EXPECT_EQ(t.ads->tryedTimed, 1);
        for (int retry = 1; retry <= 7; ++retry) {
            t.frames(20);  // 5 s
            // The counter reads 2 after 5 s, 3 after 10 s and so on up to 7 after 30 s. The
            // seventh retry, at 35 s, gives up and puts it back to 0.
            EXPECT_EQ(t.ads->tryedTimed, retry == 7 ? 0 : retry + 1) << retry;
        }
        const std::string msg = AdsControl::connectMessage(language);
        // One message for the whole series, not one per retry.
        EXPECT_EQ(t.count(msg), 1) << language;
        EXPECT_FALSE(t.child("Waiting")->activeSelf());
        EXPECT_EQ(t.card(), nullptr);
    }
    // If the texts were equal, the loop above would pass whichever language was used.
    EXPECT_NE(AdsControl::connectMessage(1), AdsControl::connectMessage(0));
    EXPECT_NE(AdsControl::connectMessage(2), AdsControl::connectMessage(1));
}

TEST(AdsControl, TheCardHoldsEveryKeyFromTheGameAndEscapeClosesItWithoutPausing) {
    AdsWorld t;
    ASSERT_NE(t.ads, nullptr);
    // Escape pauses through this control, so without it the check for no pause would prove
    // nothing.
    auto* main = t.world.createObject("Main")->addComponent<MainControl>();
    ASSERT_NE(main, nullptr);
    auto* probe = t.world.createObject("Probe")->addComponent<KeyProbe>();
    t.frames(2);
    // Escape does not pause in mode 0, so the test has to be in play for the same reason.
    MainControl::gameMode = 1;
    AdsControl::ShowInterstitialAd();
    t.frames(2);
    ASSERT_NE(t.card(), nullptr);
    const long long f = t.world.time().frameCount();
    // Script frames are absolute numbers. Frame f has already run, so n = 1 names the next frame
    // to run.
    auto at = [&](int n, const std::string& what) { return "f" + std::to_string(f + n) + " " + what + "\n"; };
    t.world.setInputScript(InputScript::parse(at(1, "down W") + at(2, "tap F5") + at(3, "tap Mouse0") + at(4, "up W") +
                                              at(6, "tap Escape") + at(9, "tap Escape"))
                               .value());
    // Covers f+1 to f+5: W down, F5, the mouse button and W up, all while the card is showing.
    t.frames(5);
    EXPECT_EQ(probe->seen, 0);  // nothing reached the game while the card showed
    ASSERT_NE(t.card(), nullptr);
    t.frames(1);                // Escape: the card's own close, skipped, and no pause
    t.frames(1);
    EXPECT_EQ(t.card(), nullptr);
    EXPECT_FALSE(MainControl::GamePaused);
    EXPECT_EQ(probe->seen, 0);
    // Runs f+8 to f+10. The second Escape, at f+9, comes after the card has gone and is the press
    // the probe must see.
    t.frames(3);  // with the card gone, keys reach the game again
    EXPECT_GT(probe->seen, 0);
}
