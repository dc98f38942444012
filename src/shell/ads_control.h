#pragma once
// Rewarded and timed adverts through the advertising service (on the desktop, our own house
// advert). It waits for the service, retries while it is not ready, tells the player in the
// current language when no advert can be shown or a video was skipped, and on a completed video
// sends the reward message to chosen objects (the career pays the coins).
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/core/routine.h"
#include "platform/services/ads.h"

namespace tarvex {

class AdsControl : public Component, public services::AdsListener {
public:
    static inline AdsControl* current = nullptr;

    bool isActive = true;
    bool initialize = true;
    bool androidOnly = true;  ///< remove itself when not on a phone
    std::string gameID = "5147208";
    bool testMode = true;
    std::string InterstitialAdId = "video";
    std::string rewardAdId = "rewardedVideo";
    bool isInitialized = false;
    /// Slot 0: shown while an advert is requested and played; slot 1: the offer of a rewarded video.
    std::vector<Ref<GameObject>> AdsPanels;
    std::vector<Ref<GameObject>> enableAtStart;
    bool rewardAll = true;
    bool sendMsgReward = false;
    std::string rewardMsg = "triggerScript";
    std::string rewardArgument;
    std::vector<Ref<GameObject>> sendRewardMsgs;
    int tryTimes = 6;
    float trySeconds = 5;
    int tryedTimed = 0;
    bool useTimedADs = false;
    bool showFirstTime = true;
    float freqShowTime = 300;
    float lastShowTime = 0;  ///< seconds since the program started, at the last request
    bool firstTime = true;

    static void ShowRewardedVideo();
    static void ShowInterstitialAd();
    static void ShowBannerAd();
    static void ShowTimedAD();

    void showRewardedVideo();
    void showInterstitialAd();
    void showBannerAd();
    void showTimedAD();
    void openSelectAds(bool active);
    void closeSelectAds();
    void closeAll();
    void initializeAds();
    void contextInitializeAds() { initializeAds(); }
    void contextShowRewardedVideo() { showRewardedVideo(); }
    void contextShowInterstitialAd() { showInterstitialAd(); }
    void contextShowBannerAd() { showBannerAd(); }
    void logInitialized();
    void showInitialized();

    /// The player's messages, by language (1 Portuguese, 2 Russian, else English).
    static std::string connectMessage(int language);
    static std::string skippedMessage(int language);

    // the service's reports
    void onInitializationComplete() override;
    void onInitializationFailed(const std::string& why) override;
    void onAdLoaded(const std::string& placement) override;
    void onAdFailedToLoad(const std::string& placement, const std::string& why) override;
    void onShowFailure(const std::string& placement, const std::string& why) override;
    void onShowStart(const std::string&) override {}
    void onShowClick(const std::string&) override {}
    void onShowComplete(const std::string& placement, services::ShowCompletion state) override;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    static void describe(ClassInfo<AdsControl>& c);

private:
    void showVideo(const std::string& placement, const char* again);
    void fail();
    void panel(size_t slot, bool visible);
    Routine bannerRoutine();
    bool offerShown_ = false;  ///< the objects of enableAtStart were activated
};

}  // namespace tarvex
