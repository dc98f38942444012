/*
 * Keeps one installed object per outside service in a function-local static, built with its local
 * default on first use. Installing replaces the object and destroys the old one, so a reference
 * obtained earlier must not be used after an install.
 */
#include "platform/services/services.h"

#include "platform/services/house_ads.h"

namespace tarvex::services {

namespace {
std::unique_ptr<Analytics>& analyticsSlot() {
    static std::unique_ptr<Analytics> s = std::make_unique<LocalAnalytics>();
    return s;
}
std::unique_ptr<WebOpener>& openerSlot() {
    static std::unique_ptr<WebOpener> s = std::make_unique<RecordingWebOpener>();
    return s;
}
std::unique_ptr<Ads>& adsSlot() {
    static std::unique_ptr<Ads> s = std::make_unique<HouseAds>();
    return s;
}
}  // namespace

Ads& ads() { return *adsSlot(); }
// A null service puts back a fresh default, so the slot is not left empty and ads() can
// dereference it unchecked.
void installAds(std::unique_ptr<Ads> service) { adsSlot() = service ? std::move(service) : std::make_unique<HouseAds>(); }

Analytics& analytics() { return *analyticsSlot(); }
void installAnalytics(std::unique_ptr<Analytics> service) {
    analyticsSlot() = service ? std::move(service) : std::make_unique<LocalAnalytics>();
}

WebOpener& webOpener() { return *openerSlot(); }
void installWebOpener(std::unique_ptr<WebOpener> opener) {
    openerSlot() = opener ? std::move(opener) : std::make_unique<RecordingWebOpener>();
}

}  // namespace tarvex::services
