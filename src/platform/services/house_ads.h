#pragma once
// The desktop advertising service: instead of someone else's video it shows our own house advert,
// a full-screen card (a template) that blocks the interface below it, counts down on unscaled
// time and has a close button. Closing it early reports the show skipped, reaching zero reports it
// completed. While it shows no key reaches the game (Escape closes the card, as its button does).
// Without the card asset initialisation fails, as an offline service would.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/services/ads.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace tarvex::services {

/// The house advert card: counts `seconds` down on unscaled time, shows the whole seconds left and
/// closes itself at zero or when its close button is clicked, then tells its owner how it ended.
class HouseAdCard : public Component {
public:
    float seconds = 5;
    Ref<Text> countdownText;
    Ref<Button> closeButton;
    /// Called once, with true when the countdown ran out.
    std::function<void(bool completed)> onClosed;

    float remaining() const { return remaining_; }
    void close();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void describe(ClassInfo<HouseAdCard>& c) {
        c.field("seconds", &HouseAdCard::seconds).field("countdownText", &HouseAdCard::countdownText)
            .field("closeButton", &HouseAdCard::closeButton).method("close", &HouseAdCard::close);
    }

private:
    void finish(bool completed);
    float remaining_ = 0;
    int shown_ = -1;
    bool done_ = false;
    bool holding_ = false;  ///< the card holds the keys from the game below
};

class HouseAds : public Ads {
public:
    explicit HouseAds(std::string cardTemplate = "ui/house_ad")
        : card_(std::move(cardTemplate)), state_(std::make_shared<State>()) {}
    void initialize(const std::string& gameId, bool testMode, AdsListener* listener) override;
    bool isInitialized() const override { return initialized_; }
    void load(const std::string& placement, AdsListener* listener) override;
    void show(const std::string& placement, AdsListener* listener) override;
    void setBannerPosition(BannerPosition position) override { banner_ = position; }
    void showBanner(const std::string& placement) override;
    void poll(long long frame) override;
    void forget(AdsListener* listener) override;
    /// A card is on screen.
    bool showing() const { return state_->showing; }

private:
    struct Report {
        long long frame;
        AdsListener* listener;
        std::function<void(AdsListener&)> call;
    };
    /// Shared with the card on screen, which may outlive the service.
    struct State {
        std::vector<Report> reports;
        std::vector<Report>* delivering = nullptr;
        bool showing = false;
        AdsListener* cardListener = nullptr;  ///< told how the card on screen ended
        void post(AdsListener* listener, std::function<void(AdsListener&)> call);
    };
    void post(AdsListener* listener, std::function<void(AdsListener&)> call) { state_->post(listener, std::move(call)); }
    std::string card_;
    bool initialized_ = false;
    BannerPosition banner_ = BannerPosition::BottomCenter;
    std::shared_ptr<State> state_;
};

}  // namespace tarvex::services
