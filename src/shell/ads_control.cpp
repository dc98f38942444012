/*
 * Serves requests for video adverts and banners through the advertising service. A video request
 * starts in showVideo(), which loads the placement or, while isInitialized is false, schedules the
 * request again. After the load the service's reports carry it on: onAdLoaded() shows the advert,
 * onShowComplete() sends the reward, and failures end in fail(). Panel 0 goes up with the request
 * and comes down at either end. One control, held in current, survives scene loads, and the static
 * forms act on it.
 */
#include "shell/ads_control.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/services.h"
#include "shell/main_control.h"
#include "text/console_msg.h"
#include "text/settings_control.h"
#include "text/string_data_base.h"

namespace tarvex {

TARVEX_COMPONENT(AdsControl);

void AdsControl::describe(ClassInfo<AdsControl>& c) {
    c.field("isActive", &AdsControl::isActive).field("initialize", &AdsControl::initialize)
        .field("androidOnly", &AdsControl::androidOnly).field("gameID", &AdsControl::gameID)
        .field("testMode", &AdsControl::testMode).field("InterstitialAdId", &AdsControl::InterstitialAdId)
        .field("rewardAdId", &AdsControl::rewardAdId).field("isInitialized", &AdsControl::isInitialized)
        .field("AdsPanels", &AdsControl::AdsPanels).field("enableAtStart", &AdsControl::enableAtStart)
        .field("rewardAll", &AdsControl::rewardAll).field("sendMsgReward", &AdsControl::sendMsgReward)
        .field("rewardMsg", &AdsControl::rewardMsg).field("rewardArgument", &AdsControl::rewardArgument)
        .field("sendRewardMsgs", &AdsControl::sendRewardMsgs).field("tryTimes", &AdsControl::tryTimes)
        .field("trySeconds", &AdsControl::trySeconds).field("tryedTimed", &AdsControl::tryedTimed)
        .field("useTimedADs", &AdsControl::useTimedADs).field("showFirstTime", &AdsControl::showFirstTime)
        .field("freqShowTime", &AdsControl::freqShowTime).field("lastShowTime", &AdsControl::lastShowTime)
        .field("firstTime", &AdsControl::firstTime)
        .method("showRewardedVideo", &AdsControl::showRewardedVideo)
        .method("showInterstitialAd", &AdsControl::showInterstitialAd)
        .method("showBannerAd", &AdsControl::showBannerAd).method("showTimedAD", &AdsControl::showTimedAD)
        .method("openSelectAds", &AdsControl::openSelectAds).method("closeSelectAds", &AdsControl::closeSelectAds)
        .method("closeAll", &AdsControl::closeAll).method("initializeAds", &AdsControl::initializeAds)
        .method("contextInitializeAds", &AdsControl::contextInitializeAds)
        .method("contextShowRewardedVideo", &AdsControl::contextShowRewardedVideo)
        .method("contextShowInterstitialAd", &AdsControl::contextShowInterstitialAd)
        .method("contextShowBannerAd", &AdsControl::contextShowBannerAd)
        .method("logInitialized", &AdsControl::logInitialized).method("showInitialized", &AdsControl::showInitialized);
}

// ---- life cycle ---------------------------------------------------------------------------------

void AdsControl::awake() {
    if (!isActive || (current && current != this)) {
        world().destroy(&gameObject());
        return;
    }
    current = this;
    world().dontDestroyOnLoad(&gameObject());
    // Lets the first timed advert skip the freqShowTime interval. With showFirstTime false the
    // interval counts from lastShowTime, which is 0 by default, the start of the program.
    firstTime = showFirstTime;
}

void AdsControl::start() {
    // A control that awake() sent away is not current and must not initialize the service or
    // switch objects on.
    if (current != this) return;
    if (androidOnly && !SettingsControl::android) {
        // offerShown_ stays false on this path, so update() leaves the enableAtStart objects as
        // they are.
        world().destroy(&gameObject());
        return;
    }
    if (initialize) initializeAds();
    for (const Ref<GameObject>& r : enableAtStart)
        if (GameObject* g = r.get()) g->setActive(true);
    offerShown_ = true;
}

void AdsControl::update() {
    services::ads().poll(time().frameCount());
    // the offer to earn coins stands in the menus, not over the range in play
    if (offerShown_) {
        const bool menus = MainControl::gameMode == 0;
        // The comparison with activeSelf() keeps setActive() to the frames where an object's state
        // really differs from what the mode asks for.
        for (const Ref<GameObject>& r : enableAtStart)
            if (GameObject* g = r.get(); g && g->activeSelf() != menus) g->setActive(menus);
    }
}

void AdsControl::onDestroy() {
    // A duplicate destroyed by awake() must not clear the live control's pointer. The live one
    // also withdraws itself from the service, which was given it as listener.
    if (current != this) return;
    current = nullptr;
    services::ads().forget(this);
}

// ---- requests -----------------------------------------------------------------------------------

void AdsControl::initializeAds() {
    services::Ads& ads = services::ads();
    // A service that is already up sets the flag here, so the control does not depend on a fresh
    // onInitializationComplete() report.
    if (ads.isInitialized()) isInitialized = true;
    ads.initialize(gameID, testMode, this);
}

// A missing slot or a dead reference is ignored, so the control also works in a scene without
// panels.
void AdsControl::panel(size_t slot, bool visible) {
    if (slot < AdsPanels.size())
        if (GameObject* g = AdsPanels[slot].get()) g->setActive(visible);
}

void AdsControl::showRewardedVideo() { showVideo(rewardAdId, "showRewardedVideo"); }

void AdsControl::showInterstitialAd() { showVideo(InterstitialAdId, "showInterstitialAd"); }

// `again` is the name of the public method that called this one, so a delayed retry comes back
// with the same placement. Panel 0 stays up between the retries.
void AdsControl::showVideo(const std::string& placement, const char* again) {
    panel(0, true);
    panel(1, false);
    if (isInitialized) {
        // Set for each load, rewarded videos included, so any video restarts the interval that
        // showTimedAD() measures.
        firstTime = false;
        lastShowTime = static_cast<float>(time().unscaledTime());
        services::ads().load(placement, this);
        return;
    }
    // With tryTimes 6 and trySeconds 5, the calls that find tryedTimed at 0 to 6 each schedule
    // another. The eighth finds 7 and fails, about 35 seconds after the first. The reset to 0
    // gives the next request a full set of tries.
    if (tryedTimed > tryTimes) {
        tryedTimed = 0;
        fail();
        return;
    }
    // Only the first call of a series starts the service; the later ones just look at
    // isInitialized again.
    if (tryedTimed++ == 0) initializeAds();
    invoke(again, trySeconds);
}

void AdsControl::showTimedAD() {
    if (!useTimedADs) return;
    if (!isInitialized) {
        initializeAds();
        return;
    }
    // With freqShowTime 300 and a last request at 1000 seconds, a call at 1200 does nothing and
    // one at 1300 shows an advert. Unscaled time keeps the interval running when game time is
    // slowed or stopped.
    if (!firstTime && time().unscaledTime() - lastShowTime < freqShowTime) return;
    firstTime = false;
    showInterstitialAd();
}

void AdsControl::showBannerAd() {
    services::ads().setBannerPosition(services::BannerPosition::TopCenter);
    // Stops a banner routine still waiting for the service, so repeated requests do not leave
    // several waiting side by side.
    stopAllRoutines();
    startRoutine(bannerRoutine());
}

Routine AdsControl::bannerRoutine() {
    while (!services::ads().isInitialized()) co_await wait(0.5f);
    services::ads().showBanner("Banner");
}

void AdsControl::openSelectAds(bool active) {
    if (AdsPanels.size() >= 2) panel(1, active);
}

void AdsControl::closeSelectAds() { panel(1, false); }

void AdsControl::closeAll() { panel(0, false); }

void AdsControl::logInitialized() {
    Log::info(std::string("Ads initialized: ") + (services::ads().isInitialized() ? "true" : "false"));
}

void AdsControl::showInitialized() {
    const std::string line = std::string("Ads initialized: ") + (services::ads().isInitialized() ? "true" : "false");
    Log::info(line);
    ConsoleMsg::ShowMsg(line, 1, 30, false, false);
}

// ---- messages -----------------------------------------------------------------------------------

std::string AdsControl::connectMessage(int language) {
    switch (language) {
        case 1: return "Ligue a Internet!\nSe assitir um vídeo você recebe 1250 Moedas.";
        case 2: return "Подключиться к Интернету!\nЕсли посмотрите видео, вы получите 1250 монет.";
        default: return "Connect to the internet!\nBy watching a video you receive 1250 Coins.";
    }
}

std::string AdsControl::skippedMessage(int language) {
    switch (language) {
        case 1: return "Anúncio Interrompido!\nSempre que assitir ao vídeo completo você recebe 1250 Moedas.";
        case 2: return "Реклама пропущена!\nЕсли посмотрите полное видео, вы получите 1250 монет.";
        default: return "Ad Skipped!\nBy watching a full video you receive 1250 coins.";
    }
}

// The common end of a request that could not be served: tries used up, load or show failed, or
// completion unknown. It hides both panels.
void AdsControl::fail() {
    ConsoleMsg::ShowMsg(connectMessage(StringDataBase::CurrentLanguage()), 1, 30, false, false);
    panel(1, false);
    panel(0, false);
}

// ---- the service's reports ----------------------------------------------------------------------

void AdsControl::onInitializationComplete() { isInitialized = true; }

void AdsControl::onInitializationFailed(const std::string& why) {
    // the retries of the request cover it
    Log::info("AdsControl: the advertising service did not start: " + why);
}

// The second half of showVideo(), which only asks for the load; the placement reported here is the
// one to show.
void AdsControl::onAdLoaded(const std::string& placement) { services::ads().show(placement, this); }

void AdsControl::onAdFailedToLoad(const std::string& placement, const std::string& why) {
    Log::info("AdsControl: " + placement + " did not load: " + why);
    fail();
}

void AdsControl::onShowFailure(const std::string& placement, const std::string& why) {
    Log::info("AdsControl: " + placement + " could not be shown: " + why);
    fail();
}

void AdsControl::onShowComplete(const std::string& placement, services::ShowCompletion state) {
    using services::ShowCompletion;
    // Only a completion that is neither Skipped nor Unknown can pay. With rewardAll false, the
    // placement must also equal rewardAdId: by default "rewardedVideo" pays and "video" does not.
    if (state == ShowCompletion::Skipped) {
        ConsoleMsg::ShowMsg(skippedMessage(StringDataBase::CurrentLanguage()), 1, 30, false, false);
    } else if (state == ShowCompletion::Unknown) {
        fail();
    } else if (sendMsgReward && (rewardAll || placement == rewardAdId)) {
        for (const Ref<GameObject>& r : sendRewardMsgs)
            if (GameObject* g = r.get()) g->sendMessage(rewardMsg, Value(rewardArgument));
    }
    panel(0, false);
}

// ---- static forms -------------------------------------------------------------------------------

void AdsControl::ShowRewardedVideo() {
    if (current) current->showRewardedVideo();
}
void AdsControl::ShowInterstitialAd() {
    if (current) current->showInterstitialAd();
}
void AdsControl::ShowBannerAd() {
    if (current) current->showBannerAd();
}
void AdsControl::ShowTimedAD() {
    if (current) current->showTimedAD();
}

}  // namespace tarvex
