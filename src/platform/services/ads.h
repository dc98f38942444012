#pragma once
// The advertising service: initialise, load and show placements, banners. It answers through a
// listener, never within the call that asked: reports arrive at a later frame's `poll`, in the
// order a real service gives them (initialised or failed; loaded or failed to load; show started,
// then completed with its state, or show failed).
#include <string>

namespace tarvex::services {

enum class ShowCompletion { Skipped, Completed, Unknown };
enum class BannerPosition { TopCenter, BottomCenter };

class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(const std::string& why) = 0;
    virtual void onAdLoaded(const std::string& placement) = 0;
    virtual void onAdFailedToLoad(const std::string& placement, const std::string& why) = 0;
    virtual void onShowFailure(const std::string& placement, const std::string& why) = 0;
    virtual void onShowStart(const std::string& placement) = 0;
    virtual void onShowClick(const std::string& placement) = 0;
    virtual void onShowComplete(const std::string& placement, ShowCompletion state) = 0;
};

class Ads {
public:
    virtual ~Ads() = default;
    virtual void initialize(const std::string& gameId, bool testMode, AdsListener* listener) = 0;
    virtual bool isInitialized() const = 0;
    virtual void load(const std::string& placement, AdsListener* listener) = 0;
    virtual void show(const std::string& placement, AdsListener* listener) = 0;
    virtual void setBannerPosition(BannerPosition position) = 0;
    virtual void showBanner(const std::string& placement) = 0;
    /// Delivers the reports made before frame `frame`.
    virtual void poll(long long frame) = 0;
    /// Drops the reports still due to a listener that is going away.
    virtual void forget(AdsListener* listener) = 0;
};

}  // namespace tarvex::services
