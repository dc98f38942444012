#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace tarvex;

namespace {
struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "tarvex-files-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempDir() { fs::remove_all(path); }
};
}  // namespace

TEST(Files, PlainFileNames) {
    struct Case { const char* name; bool ok; } cases[] = {
        {"Save_Quick.sav", true}, {"0", true}, {"", false}, {".", false}, {"..", false},
        {"../x", false}, {"a/b", false}, {"a\\b", false}, {"tab\there", false}, {"Сохранение", true},
    };
    for (auto& c : cases) EXPECT_EQ(files::isPlainFileName(c.name), c.ok) << c.name;
    EXPECT_FALSE(files::isPlainFileName(std::string(256, 'a')));
}

TEST(Files, AtomicWriteReplacesAndReadsBack) {
    TempDir d;
    auto p = d.path / "settings.json";
    ASSERT_TRUE(files::writeAtomic(p, std::string_view("first")));
    ASSERT_TRUE(files::writeAtomic(p, std::string_view("second")));
    EXPECT_EQ(files::readText(p).value_or(""), "second");
    // no temporary files are left behind
    int n = 0;
    for (auto& e : fs::directory_iterator(d.path)) { (void)e; ++n; }
    EXPECT_EQ(n, 1);
}

TEST(Files, InterruptedWriteKeepsThePreviousFile) {
    TempDir d;
    auto p = d.path / "slot.sav";
    ASSERT_TRUE(files::writeAtomic(p, std::string_view("old contents")));
    for (long long cut : {0LL, 1LL, 5LL}) {
        files::setWriteFailureAfterBytesForTesting(cut);
        auto r = files::writeAtomic(p, std::string_view("new contents that never land"));
        files::setWriteFailureAfterBytesForTesting(-1);
        EXPECT_FALSE(r) << cut;
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(files::readText(p).value_or(""), "old contents") << cut;
    }
    int n = 0;
    for (auto& e : fs::directory_iterator(d.path)) { (void)e; ++n; }
    EXPECT_EQ(n, 1);
}

TEST(Files, WriteIntoMissingFolderFails) {
    auto r = files::writeAtomic("/nonexistent-folder-xyz/file", std::string_view("x"));
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("nonexistent"), std::string::npos);
}

TEST(Files, UserFoldersFollowOverrides) {
    TempDir d;
    ::setenv("TARVEX_DATA_HOME", (d.path / "data").c_str(), 1);
    EXPECT_EQ(files::dataDir(), d.path / "data");
    EXPECT_TRUE(fs::is_directory(d.path / "data"));
    ::unsetenv("TARVEX_DATA_HOME");
    ::setenv("XDG_CONFIG_HOME", d.path.c_str(), 1);
    ::unsetenv("TARVEX_CONFIG_HOME");
    EXPECT_EQ(files::configDir(), d.path / "tarvex-range");
}
