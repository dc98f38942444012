#pragma once
// The outside services of the game (analytics, web pages, adverts), each behind an interface with
// a local desktop implementation. The defaults never reach out: analytics go to a local file and
// web pages are only recorded; the game's window program installs the desktop web opener.
#include <memory>

#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/web_opener.h"

namespace tarvex::services {

Analytics& analytics();
void installAnalytics(std::unique_ptr<Analytics> service);

/// The advertising service; the default shows house adverts.
Ads& ads();
void installAds(std::unique_ptr<Ads> service);

WebOpener& webOpener();
void installWebOpener(std::unique_ptr<WebOpener> opener);

}  // namespace tarvex::services
