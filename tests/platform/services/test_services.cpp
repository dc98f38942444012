// The local analytics file and the web opener: one valid JSON line per event whatever the name or
// the locale, and only plain https addresses reaching the browser, as a single literal argument.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/services.h"
#include "support/temp_dir.h"

using namespace tarvex;
using namespace tarvex::services;

namespace {

struct TempDir : tarvex::test::TempFolder {
    TempDir() : TempFolder("services") {}
};

// Line ends are dropped, and a file that cannot be opened gives an empty list.
std::vector<std::string> lines(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

/// Switches the C and C++ locales to one that writes numbers with a decimal comma, built into
/// `dir` when the system has none; false when no such locale can be had.
bool commaLocale(const std::filesystem::path& dir) {
    // An installed locale is tried first. setlocale returns null and changes nothing when the name
    // is unknown.
    for (const char* name : {"pt_BR.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name)) return true;
    // Compiles the locale into the test's folder. LOCPATH then makes the C library look there, so
    // no rights on the system's own locale folder are needed.
    const std::string cmd = "localedef -i pt_BR -f UTF-8 '" + (dir / "pt_BR.UTF-8").string() + "' >/dev/null 2>&1";
    // A missing tool or missing locale sources end here, and the caller skips its test.
    if (std::system(cmd.c_str()) != 0) return false;
    ::setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_ALL, "pt_BR.UTF-8") != nullptr;
}

// The locale and LOCPATH belong to the whole process and would leak into later tests. The
// destructor also runs when a test is skipped or leaves early through an ASSERT.
struct LocaleGuard {
    ~LocaleGuard() {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
    }
};

}  // namespace

TEST(LocalAnalytics, EveryEventIsOneValidJsonLineUnderACommaLocale) {
    TempDir tmp;
    // Created before the switch, so that a half-finished change is undone as well.
    LocaleGuard restore;
    if (!commaLocale(tmp.path)) GTEST_SKIP() << "no locale with a decimal comma can be built here";
    char buf[16];
    // Proves that the locale is really in force; without it the test could pass without trying a
    // decimal comma.
    std::snprintf(buf, sizeof buf, "%.1f", 3.5);
    ASSERT_STREQ(buf, "3,5") << "the locale does not write a decimal comma";

    struct Case {
        std::string name, expected;
    };
    // Valid text must come back unchanged after parsing. Each byte that is not part of valid UTF-8
    // becomes one replacement character, the bytes EF BF BD: the two of C0 AF give two, and the
    // three of the surrogate ED A0 80 give three.
    const Case cases[] = {
        {"Simulation", "Simulation"},
        {"Buy: \"Rifle\" \\ 2", "Buy: \"Rifle\" \\ 2"},
        {"two\nlines\r\tand\x01", "two\nlines\r\tand\x01"},
        {"Купить: Винтовка", "Купить: Винтовка"},
        {"bad \xff\xfe byte", "bad \xEF\xBF\xBD\xEF\xBF\xBD byte"},
        {"cut \xD0", "cut \xEF\xBF\xBD"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    LocalAnalytics a(tmp.path / "events.jsonl");
    for (const Case& c : cases) a.recordEvent(c.name);
    const std::vector<std::string> got = lines(tmp.path / "events.jsonl");
    // The third name contains a line break. Written unescaped it would split its event and raise
    // the line count above the number of cases.
    ASSERT_EQ(got.size(), std::size(cases));
    // 2026-12-25T21:40:00.123Z
    const auto iso = [](const std::string& t) {
        // A d stands for one digit and every other character for itself. Only the form is checked,
        // so a month of 99 would pass.
        const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
        // Equal length comes first, because the loop uses one index for both strings.
        if (t.size() != shape.size()) return false;
        for (size_t k = 0; k < t.size(); ++k)
            if (shape[k] == 'd' ? !std::isdigit(static_cast<unsigned char>(t[k])) : t[k] != shape[k]) return false;
        return true;
    };
    for (size_t i = 0; i < got.size(); ++i) {
        // With exceptions turned off a bad line gives a discarded value, so the failure can print
        // the line.
        nlohmann::json j = nlohmann::json::parse(got[i], nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << got[i];
        EXPECT_EQ(j.at("name").get<std::string>(), cases[i].expected) << got[i];
        EXPECT_TRUE(iso(j.at("time").get<std::string>())) << got[i];
    }
}

TEST(LocalAnalytics, AFailedWriteIsLoggedOnceAndNothingIsThrown) {
    TempDir tmp;
    std::vector<std::string> log;
    Log::setSink([&](Log::Level, std::string_view l) { log.emplace_back(l); });
    // The folder "missing" is never created, so the file cannot be opened and both events fail.
    LocalAnalytics a(tmp.path / "missing" / "events.jsonl");
    a.recordEvent("A");
    a.recordEvent("B");
    // The sink holds a reference to the local list, so it is removed before an ASSERT can leave
    // the test.
    Log::setSink({});
    // Two events failed but only the first was logged, so a lasting fault does not fill the log.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("event not recorded"), std::string::npos);
    EXPECT_FALSE(a.privacyPageUrl());
    a.setPrivacyUrl("https://example.org/privacy");
    ASSERT_TRUE(a.privacyPageUrl());
    EXPECT_EQ(a.privacyPageUrl().value(), "https://example.org/privacy");
}

TEST(WebOpener, OnlyPlainHttpsAddressesWithAHostPass) {
    struct Case {
        const char* url;
        bool ok;
    };
    // Characters special to a shell are accepted in the path and query, but not in the host.
    // Spaces, control characters, a user name before the host, an empty host and a scheme in
    // capitals are refused.
    const Case cases[] = {
        {"https://example.org", true},
        {"https://example.org/games?id=7&x=$(touch%20/tmp/x)#top", true},
        {"https://example.org:8443/p", true},
        {"https://[2001:db8::1]/p", true},
        {"https://example.org/a$(reboot)`id`;|&", true},
        {"http://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"HTTPS://example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://?q=1", false},
        {"https://:443/", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nx", false},
        {"https://example.org/\x7f", false},
        {"https://user@example.org/", false},
        {"https://exa$mple.org/", false},
        {"https://example.org:80a/", false},
        {"-https://example.org", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(bool(checkWebAddress(c.url)), c.ok) << c.url;
}

TEST(WebOpener, RefusedAddressesNeverReachTheOpenerAndAcceptedOnesArriveWhole) {
    auto rec = std::make_unique<RecordingWebOpener>();
    // Ownership moves to the installed slot, so this plain pointer is good only until the opener
    // is replaced at the end of the test.
    RecordingWebOpener* r = rec.get();
    installWebOpener(std::move(rec));
    const std::string odd = "https://example.org/p?q=$(rm -rf ~)";  // the space makes it refused
    const std::string fine = "https://example.org/p?q=$(id)&r='x'";
    EXPECT_FALSE(openWebPage(odd));
    EXPECT_FALSE(openWebPage("http://example.org"));
    EXPECT_TRUE(openWebPage(fine));
    // One entry after three calls shows that the refused addresses were stopped before the opener.
    ASSERT_EQ(r->opened.size(), 1u);
    EXPECT_EQ(r->opened[0], fine);
    installWebOpener(nullptr);
}

TEST(WebOpener, TheDesktopOpenerPassesTheAddressAsTheOnlyArgumentWithoutAShell) {
    TempDir tmp;
    const auto fifo = tmp.path / "args";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // This file would appear only if a shell ran the touch command hidden in the address below.
    const auto marker = tmp.path / "ran";
    // a stand-in browser: writes its argument count and arguments into the pipe
    const auto prog = tmp.path / "opener.sh";
    // The temporary stream closes at the end of the statement, so the script is complete before it
    // is started. printf repeats its format, giving the argument count and then each argument on a
    // line of its own.
    std::ofstream(prog) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << fifo.string() << "'\n";
    std::filesystem::permissions(prog, std::filesystem::perms::owner_all);
    // ${IFS} would become a space in a shell, so the command needs no literal space in the
    // address.
    const std::string url = "https://example.org/p?a=1&b=$(touch${IFS}" + marker.string() + ")`id`;x|y>z";
    DesktopWebOpener opener(prog.string());
    // launch must return while the program is still running: the script blocks on the pipe until
    // the test opens it for reading below.
    ASSERT_TRUE(opener.launch(url));
    // opening the pipe waits for the stand-in to write: no clock involved
    std::ifstream in(fifo);
    std::vector<std::string> got;
    for (std::string l; std::getline(in, l);) got.push_back(l);
    // One line for the count and one for the address; an address split into several arguments
    // would give more.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "1");
    EXPECT_EQ(got[1], url);
    EXPECT_FALSE(std::filesystem::exists(marker));
}
