/*
 * Passes named events to the analytics service through one persistent control; without it, or
 * while reporting() is false, they are dropped.
 */
#include "shell/an_control.h"

#include <charconv>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/services.h"

namespace tarvex {

TARVEX_COMPONENT(AnControl);

void AnControl::awake() {
    if (current && current != this) {
        world().destroy(&gameObject());
        return;
    }
    current = this;
    world().dontDestroyOnLoad(&gameObject());
    // Only the local service takes the page address from this control; with another service the
    // cast gives null and the field is not used.
    if (auto* local = dynamic_cast<services::LocalAnalytics*>(&services::analytics()))
        local->setPrivacyUrl(dataPrivacyURL);
}

void AnControl::onDestroy() {
    if (current == this) current = nullptr;
}

bool AnControl::reporting() const { return useAnalytics && (!world().headless() || editorAnalytics); }

void AnControl::Report(const std::string& type) {
    if (!current || !current->reporting()) return;
    services::analytics().recordEvent(type);
}

std::string AnControl::eventName(const std::string& type, float value) {
    char buf[32];
    // shortest round-trip form, never the locale's decimal comma
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    // A value of 0.5 for "Test" gives "Test: 0.5", and 1 gives "Test: 1". A failed conversion
    // would leave the part after the colon empty.
    return type + ": " + std::string(buf, r.ec == std::errc() ? r.ptr : buf);
}

void AnControl::Report(const std::string& type, float value) {
    if (!current || !current->reporting()) return;
    services::analytics().recordEvent(eventName(type, value));
}

void AnControl::openDataURL() {
    Result<std::string> url = services::analytics().privacyPageUrl();
    if (!url) {
        Log::warn("Failed to get data privacy page URL: " + url.error());
        return;
    }
    services::openWebPage(url.value());
}

}  // namespace tarvex
