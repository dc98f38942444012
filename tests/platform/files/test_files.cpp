/*
 * Checks file name rules, atomic writes and the per-user folders against a real temporary folder.
 * An atomic write goes to a temporary file beside its target, so the tests look at two things: the
 * target's contents and which names remain in the folder. Failures are brought about with a
 * testing hook that breaks off a write after a given number of bytes, either returning an error or
 * ending the process.
 */
#include "platform/files/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
using namespace tarvex;

namespace {
struct TempDir : tarvex::test::TempFolder {
    TempDir() : TempFolder("files") {}
    // Bare file names in a set, so a whole folder can be compared with an expected list whatever
    // order the iterator gives.
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (auto& e : fs::directory_iterator(path)) out.insert(e.path().filename().string());
        return out;
    }
    void put(const std::string& name, const std::string& text) const { write(name, text); }
};
}  // namespace

TEST(Files, PlainFileNames) {
    struct Case { const char* name; bool ok; } cases[] = {
        {"Save_Quick.sav", true}, {"0", true}, {"", false}, {".", false}, {"..", false},
        {"../x", false}, {"a/b", false}, {"a\\b", false}, {"tab\there", false}, {"Сохранение", true},
    };
    for (auto& c : cases) EXPECT_EQ(files::isPlainFileName(c.name), c.ok) << c.name;
    // One more than the 255 bytes that common Linux file systems allow for a name.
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
    // Breaks off before the first byte, after one and in the middle of the text.
    for (long long cut : {0LL, 1LL, 5LL}) {
        files::setWriteFailureAfterBytesForTesting(cut);
        auto r = files::writeAtomic(p, std::string_view("new contents that never land"));
        // -1 switches the hook off. It stays set between calls, so this comes before the checks
        // and before the next write.
        files::setWriteFailureAfterBytesForTesting(-1);
        EXPECT_FALSE(r) << cut;
        EXPECT_FALSE(r.error().empty());
        EXPECT_EQ(files::readText(p).value_or(""), "old contents") << cut;
    }
    // A write that fails but returns also removes its own temporary file.
    int n = 0;
    for (auto& e : fs::directory_iterator(d.path)) { (void)e; ++n; }
    EXPECT_EQ(n, 1);
}

TEST(Files, TemporaryNamesAreRecognisedForTheirTargetOnly) {
    // A temporary name is a dot, the target's name, ".tmp" and exactly six letters or digits.
    // ".s.tmpAb.tmpCd12Ef" therefore belongs to "s.tmpAb" and not to "s", and a '-' among the six
    // rules a name out.
    struct Case {
        const char* file;
        const char* target;
        bool isTemporary;
    } cases[] = {
        {".slot.sav.tmpAb12Cd", "slot.sav", true},   {".slot.sav.tmpAb12C", "slot.sav", false},
        {".slot.sav.tmpAb12Cde", "slot.sav", false}, {"slot.sav.tmpAb12Cd", "slot.sav", false},
        {".slot.sav.tmp-b12Cd", "slot.sav", false},  {".slot.sa.tmpAb12Cd", "slot.sav", false},
        {".slot.sav.tmpAb12Cd", "slot.sa", false},   {".s.tmpAb.tmpCd12Ef", "s", false},
        {".s.tmpAb.tmpCd12Ef", "s.tmpAb", true},     {".slot.sav.tmpAb12Cd", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(files::isTemporaryNameOf(c.file, c.target), c.isTemporary) << c.file << " of " << c.target;
    // a name is only writable when its temporary file's name fits the folder's limit too
    EXPECT_TRUE(files::isAtomicFileName(std::string(files::kMaxAtomicFileName, 'a')));
    EXPECT_FALSE(files::isAtomicFileName(std::string(files::kMaxAtomicFileName + 1, 'a')));
    EXPECT_FALSE(files::isAtomicFileName("a/b"));
    TempDir d;
    // The temporary name adds 1 + 4 + 6 = 11 bytes to the target's, so a limit of 255 leaves 244
    // for the target.
    std::string longest(files::kMaxAtomicFileName, 'a');
    EXPECT_TRUE(files::writeAtomic(d.path / longest, std::string_view("x")));
    auto tooLong = files::writeAtomic(d.path / (longest + "b"), std::string_view("x"));
    EXPECT_FALSE(tooLong);
    EXPECT_NE(tooLong.error().find("at most 244 bytes"), std::string::npos) << tooLong.error();
}

TEST(Files, AWriteRemovesTheStaleTemporariesOfItsTargetOnly) {
    TempDir d;
    auto p = d.path / "slot.sav";
    ASSERT_TRUE(files::writeAtomic(p, std::string_view("old contents")));
    d.put(".slot.sav.tmpAb12Cd", "half a save");
    d.put(".slot.sav.tmpZz99Yy", "another half");
    d.put(".other.sav.tmpQw34Er", "another target's");
    d.put("notes.txt", "the player's own file");
    d.put(".slot.sav.tmpLive01", "being written");
    // a write in progress elsewhere holds its temporary file locked
    int live = ::open((d.path / ".slot.sav.tmpLive01").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    // An flock lock belongs to the open file description, so it conflicts with a second open of
    // the same file even inside this process. That lets one test play both writers.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    ASSERT_TRUE(files::writeAtomic(p, std::string_view("new contents")));
    EXPECT_EQ(files::readText(p).value_or(""), "new contents");
    EXPECT_EQ(d.names(), (std::set<std::string>{"slot.sav", ".other.sav.tmpQw34Er", "notes.txt", ".slot.sav.tmpLive01"}));
    // The write above already took the two unlocked leftovers, and the locked one is still in use.
    EXPECT_EQ(files::removeStaleTemporaries(p), 0);

    // once its writer is gone it is stale too; start-up clears every target's leftovers
    ::close(live);
    // Closing the descriptor released the lock, so .slot.sav.tmpLive01 now goes together with the
    // leftover of other.sav.
    EXPECT_EQ(files::removeStaleTemporariesIn(d.path), 2);
    EXPECT_EQ(d.names(), (std::set<std::string>{"slot.sav", "notes.txt"}));
}

TEST(Files, AWriterKilledMidWriteLeavesTheOldFileAndItsLeftoverGoesAtTheNextWrite) {
    TempDir d;
    auto p = d.path / "slot.sav";
    ASSERT_TRUE(files::writeAtomic(p, std::string_view("old contents")));
    std::string big(200000, 'n');
    for (int kill = 0; kill < 5; ++kill) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child works on its own copy of memory, so the hook set here does not reach the
        // parent's writes.
        if (child == 0) {
            // The cuts fall at 3, 40003, 80003, 120003 and 160003 bytes, all short of the 200000
            // to be written. With true the process exits with status 86 at the cut instead of
            // returning an error.
            files::setWriteFailureAfterBytesForTesting(40000 * kill + 3, true);  // dies inside the write
            (void)files::writeAtomic(p, std::string_view(big));
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 86) << "the writer did not die inside the write";
        EXPECT_EQ(files::readText(p).value_or(""), "old contents");
        // each write clears the leftover of the one killed before it, so they never pile up
        auto names = d.names();
        ASSERT_EQ(names.size(), 2u) << "the save and one leftover";
        names.erase("slot.sav");
        EXPECT_TRUE(files::isTemporaryNameOf(*names.begin(), "slot.sav")) << *names.begin();
    }
    ASSERT_TRUE(files::writeAtomic(p, std::string_view("new contents")));
    EXPECT_EQ(d.names(), std::set<std::string>{"slot.sav"});
    EXPECT_EQ(files::readText(p).value_or(""), "new contents");
}

TEST(Files, WriteIntoMissingFolderFails) {
    auto r = files::writeAtomic("/nonexistent-folder-xyz/file", std::string_view("x"));
    EXPECT_FALSE(r);
    // The message has to contain the path, so a user can tell which folder is meant.
    EXPECT_NE(r.error().find("nonexistent"), std::string::npos);
}

TEST(Files, UserFoldersFollowOverrides) {
    TempDir d;
    ::setenv("TARVEX_DATA_HOME", (d.path / "data").c_str(), 1);
    // The override is used as it stands, and asking for the folder also creates it.
    EXPECT_EQ(files::dataDir(), d.path / "data");
    EXPECT_TRUE(fs::is_directory(d.path / "data"));
    ::unsetenv("TARVEX_DATA_HOME");
    ::setenv("XDG_CONFIG_HOME", d.path.c_str(), 1);
    ::unsetenv("TARVEX_CONFIG_HOME");
    // With no override of its own the configuration goes into a tarvex-range folder below
    // XDG_CONFIG_HOME.
    EXPECT_EQ(files::configDir(), d.path / "tarvex-range");
}
