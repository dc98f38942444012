#pragma once
// Opening web pages in the system browser. Only plain https addresses with a host are opened; the
// desktop opener starts `xdg-open` with the address as its only argument (no shell, so nothing in
// the address is ever run) and does not wait for it. Headless runs and tests record instead.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace tarvex::services {

class WebOpener {
public:
    virtual ~WebOpener() = default;
    /// Hands a checked address to the browser.
    virtual Status launch(const std::string& url) = 0;
};

/// Starts `xdg-open URL` detached: a short-lived child starts the opener and exits at once, so
/// the game neither waits for the browser nor leaves a zombie behind.
class DesktopWebOpener : public WebOpener {
public:
    explicit DesktopWebOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    Status launch(const std::string& url) override;

private:
    std::string program_;
};

/// Keeps the addresses it was given, in order; opens nothing.
class RecordingWebOpener : public WebOpener {
public:
    Status launch(const std::string& url) override;
    std::vector<std::string> opened;
};

/// Success for an https address with a host and no spaces or control characters, else the reason.
Status checkWebAddress(std::string_view url);

/// Checks the address and hands it to the installed opener; failures are logged with the reason.
Status openWebPage(std::string_view url);

}  // namespace tarvex::services
