#pragma once
// The analytics service: records named events and knows the address of its data-privacy page.
// The local implementation appends one JSON object per event to a JSON-lines file.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace tarvex::services {

class Analytics {
public:
    virtual ~Analytics() = default;
    /// Records a custom event by name. Never throws; a failure is the service's to log.
    virtual void recordEvent(std::string_view name) = 0;
    /// The address of the service's data-privacy page, or why there is none.
    virtual Result<std::string> privacyPageUrl() const = 0;
};

/// Appends {"time": "...Z", "name": "..."} lines to a file (one write per line, so a line is never
/// torn by a crash between events). The first failed write is logged; later ones are silent until
/// a write succeeds again.
class LocalAnalytics : public Analytics {
public:
    /// `file` empty: analytics.jsonl in the per-user data folder.
    explicit LocalAnalytics(std::filesystem::path file = {}, std::string privacyUrl = {});
    void recordEvent(std::string_view name) override;
    Result<std::string> privacyPageUrl() const override;
    void setPrivacyUrl(std::string url) { privacyUrl_ = std::move(url); }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::string privacyUrl_;
    bool failureLogged_ = false;
};

/// The JSON text of `s` with its quotes: control characters, quotes and backslashes escaped, bytes
/// that are not valid UTF-8 replaced by U+FFFD.
std::string jsonString(std::string_view s);
/// One event line (without the newline): time as UTC ISO 8601 with milliseconds.
std::string eventLine(std::string_view name, long long unixMillis);

}  // namespace tarvex::services
