/*
 * Shows adverts as a card built from a template and answers requests through queued reports. A
 * request stores a closure stamped with the current frame, and poll runs it on a later one. The
 * card counts down, ends once as completed or skipped, and its onClosed callback clears the
 * showing flag and queues the last report. initialize has to succeed before load or show can, and
 * forget has to run before a listener is destroyed, because the queue holds plain pointers.
 */
#include "platform/services/house_ads.h"

#include <cmath>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/template.h"
#include "platform/core/world.h"

namespace tarvex::services {

TARVEX_COMPONENT(HouseAdCard);

namespace {
// Without a world the stamp is 0, so the report is due at the first poll with a frame above 0.
long long frameNow() {
    World* w = World::current();
    return w ? w->time().frameCount() : 0;
}
}  // namespace

void HouseAds::State::post(AdsListener* listener, std::function<void(AdsListener&)> call) {
    if (listener) reports.push_back({frameNow(), listener, std::move(call)});
}

void HouseAds::poll(long long frame) {
    // a report may lead to a new request, which posts for a later frame: deliver a snapshot
    State& st = *state_;
    if (st.reports.empty()) return;
    std::vector<Report> due;
    // One posted in frame 10 stays queued at poll(10) and goes out at poll(11), in the order
    // posted.
    std::erase_if(st.reports, [&](Report& r) {
        if (r.frame >= frame) return false;
        due.push_back(std::move(r));
        return true;
    });
    // Lets forget reach the local batch while a report runs; reset before due goes out of scope.
    st.delivering = &due;
    // a listener forgotten by an earlier report of this batch is skipped (forget clears it)
    for (size_t i = 0; i < due.size(); ++i)
        if (AdsListener* l = due[i].listener) due[i].call(*l);
    st.delivering = nullptr;
}

// Batch entries are nulled, not erased, because poll is walking them and running one's closure. An
// open card stays up, and post drops its closing report for the null listener.
void HouseAds::forget(AdsListener* listener) {
    std::erase_if(state_->reports, [&](const Report& r) { return r.listener == listener; });
    if (state_->cardListener == listener) state_->cardListener = nullptr;
    if (state_->delivering)
        for (Report& r : *state_->delivering)
            if (r.listener == listener) r.listener = nullptr;
}


// The template is loaded only to check that it can be; show loads it again. Repeated calls report
// each time.
void HouseAds::initialize(const std::string&, bool, AdsListener* listener) {
    Result<Template> t = Template::tryLoad(card_);
    if (!t) {
        initialized_ = false;
        const std::string why = "the house advert card is missing: " + t.error();
        post(listener, [why](AdsListener& l) { l.onInitializationFailed(why); });
        return;
    }
    const bool was = initialized_;
    initialized_ = true;
    if (!was) Log::info("house adverts ready");
    post(listener, [](AdsListener& l) { l.onInitializationComplete(); });
}

void HouseAds::load(const std::string& placement, AdsListener* listener) {
    if (!initialized_) {
        post(listener, [placement](AdsListener& l) { l.onAdFailedToLoad(placement, "not initialised"); });
        return;
    }
    post(listener, [placement](AdsListener& l) { l.onAdLoaded(placement); });
}

void HouseAds::show(const std::string& placement, AdsListener* listener) {
    World* w = World::current();
    Result<Template> t = Template::tryLoad(card_);
    if (!initialized_ || !w || !t || state_->showing) {
        // The last text also covers a missing world.
        const std::string why =
            !initialized_ ? "not initialised" : state_->showing ? "an advert is already showing" : "no card";
        post(listener, [placement, why](AdsListener& l) { l.onShowFailure(placement, why); });
        return;
    }
    GameObject* g = w->instantiate(t.value());
    HouseAdCard* card = g ? g->getComponent<HouseAdCard>() : nullptr;
    if (!card) {
        if (g) w->destroy(g);
        post(listener, [placement](AdsListener& l) { l.onShowFailure(placement, "the card has no countdown"); });
        return;
    }
    state_->showing = true;
    state_->cardListener = listener;
    post(listener, [placement](AdsListener& l) { l.onShowStart(placement); });
    // Clears showing even when the listener has been forgotten, so the next show can go ahead.
    card->onClosed = [st = state_, placement](bool completed) {
        st->showing = false;
        AdsListener* told = std::exchange(st->cardListener, nullptr);
        const ShowCompletion state = completed ? ShowCompletion::Completed : ShowCompletion::Skipped;
        st->post(told, [placement, state](AdsListener& l) { l.onShowComplete(placement, state); });
    };
}

void HouseAds::showBanner(const std::string& placement) {
    // a desktop window has no room reserved for a banner: nothing is shown and nothing reported
    Log::info("house adverts: no banner on the desktop (" + placement + ")");
}

// ---- the card -----------------------------------------------------------------------------------

void HouseAdCard::awake() {
    remaining_ = seconds;
    if (Button* b = closeButton.get()) b->onClick.addListener([this] { close(); });
}

void HouseAdCard::onEnable() {
    // holding_ pairs each hold with one release: finish calls onDisable directly, and a later call
    // must not release again.
    if (holding_) return;
    holding_ = true;
    input().holdKeys(true);
}

void HouseAdCard::onDisable() {
    if (!holding_) return;
    holding_ = false;
    input().holdKeys(false);
}

void HouseAdCard::close() { finish(false); }

void HouseAdCard::update() {
    if (done_) return;
    // Tested before the countdown, so Escape in the frame where time runs out counts as skipped.
    if (input().getKeyDownRaw(KeyCode::Escape)) {
        // taken, so a reader later in this frame does not open the pause menu with it
        input().take(KeyCode::Escape);
        finish(false);
        return;
    }
    remaining_ -= time().unscaledDeltaTime();
    if (remaining_ <= 0) {
        remaining_ = 0;
        finish(true);
        return;
    }
    // Rounded up: 4.2 seconds left shows 5, and 1 stays until the end. The text is rebuilt only
    // when the number changes.
    const int whole = static_cast<int>(std::ceil(remaining_));
    if (whole != shown_) {
        shown_ = whole;
        if (Text* t = countdownText.get()) t->text = std::to_string(whole);
    }
}

// done_ is set before the callback runs, so the button, Escape and the countdown yield one result
// between them.
void HouseAdCard::finish(bool completed) {
    if (done_) return;
    done_ = true;
    onDisable();  // the keys go back to the game with the close, not a frame later
    if (onClosed) {
        // Moved to a local first, so the callback does not run from the member being cleared.
        auto f = std::move(onClosed);
        onClosed = nullptr;
        f(completed);
    }
    world().destroy(&gameObject());
}

}  // namespace tarvex::services
