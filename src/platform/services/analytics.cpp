/*
 * Turns a named event into one line of JSON and appends it to a file. The name passes through a
 * UTF-8 check and escaping, is joined to a UTC timestamp, and goes out on a descriptor opened and
 * closed for that event. Errors from the path lookup, open, write and close end up in one message
 * for the log, since recording returns nothing. Between events the object keeps the resolved path
 * and a flag that holds a run of failures to one warning.
 */
#include "platform/services/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/core/log.h"
#include "platform/files/files.h"

namespace tarvex::services {

namespace {

/// Length of the valid UTF-8 sequence at `s[i]`, 0 when it is not one (overlong forms, surrogates
/// and code points above U+10FFFF are not valid).
size_t utf8Length(std::string_view s, size_t i) {
    // Reads without a bounds check, so the range tests below come only after cont has proved the
    // byte exists.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    const auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 are left out: they could only encode values below 0x80, which have a one-byte
    // form.
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(i + 1) || !cont(i + 2)) return 0;
        if (c == 0xE0 && b(i + 1) < 0xA0) return 0;  // overlong
        if (c == 0xED && b(i + 1) >= 0xA0) return 0;  // surrogates
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        if (c == 0xF0 && b(i + 1) < 0x90) return 0;  // overlong
        if (c == 0xF4 && b(i + 1) >= 0x90) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace

std::string jsonString(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = utf8Length(s, i);
        // Skips one byte, not the whole attempt, so good text after a broken sequence survives: E2
        // 82 41 becomes two replacement characters and then A.
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(s.substr(i, n));
            i += n;
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

// Splits the time into whole seconds and a remainder: 1500 with the name start gives {"time":
// "1970-01-01T00:00:01.500Z", "name": "start"}.
std::string eventLine(std::string_view name, long long unixMillis) {
    const std::time_t secs = static_cast<std::time_t>(unixMillis / 1000);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char t[40];
    // integers only: no locale can change these digits
    std::snprintf(t, sizeof t, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(unixMillis % 1000));
    return std::string("{\"time\": \"") + t + "\", \"name\": " + jsonString(name) + "}";
}

LocalAnalytics::LocalAnalytics(std::filesystem::path file, std::string privacyUrl)
    : file_(std::move(file)), privacyUrl_(std::move(privacyUrl)) {}

void LocalAnalytics::recordEvent(std::string_view name) {
    using namespace std::chrono;
    const long long ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::string line = eventLine(name, ms) + "\n";
    std::string why;
    try {
        // Resolved at the first event, inside the try, so an exception here is logged like a
        // failed write; until then file() returns the empty path.
        if (file_.empty()) file_ = files::dataDir() / "analytics.jsonl";
        // one append of the whole line: readers never see half an event
        const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) {
            why = std::strerror(errno);
        } else {
            const ssize_t n = ::write(fd, line.data(), line.size());
            if (n != static_cast<ssize_t>(line.size())) why = n < 0 ? std::strerror(errno) : "short write";
            // A close error is reported only when the write had none, so the first cause is kept.
            if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
        }
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (why.empty()) {
        // Success rearms the warning: two failures, a success and another failure log two lines.
        failureLogged_ = false;
        return;
    }
    if (!failureLogged_) Log::warn("analytics: event not recorded in " + file_.string() + ": " + why);
    failureLogged_ = true;
}

Result<std::string> LocalAnalytics::privacyPageUrl() const {
    if (privacyUrl_.empty()) return Result<std::string>::failure("no data privacy page address is set");
    return privacyUrl_;
}

}  // namespace tarvex::services
