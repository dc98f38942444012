// The desktop's achievement record: first unlocks show a notice, repeats change nothing, the record
// and the board scores survive a restart, and an unreadable record is kept aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "career/steam_control.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/files/files.h"
#include "platform/ui/text.h"
#include "shell/main_control.h"
#include "text/console_msg.h"
#include "text/string_data_base.h"

#include <unistd.h>

namespace tarvex::test {
namespace {

// Tests the achievement service against a real file in a temporary directory of its own. Each Run
// is one session of the game: it builds a console, so that notices can be caught, and a
// SteamControl that works on the given file. Ending one Run and building another on the same path
// plays a restart, which shows what was really stored. Calls go through SteamControl's static
// functions, so they reach the session that is alive at the time.
struct Achievements : ::testing::Test {
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's
        // directories; what an earlier process with the same id left behind is removed first.
        dir = std::filesystem::path(::testing::TempDir()) / ("achievements_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = dir / "achievements.json";
    }
    void TearDown() override {
        // The sink set by a test writes into a vector local to that test, so it must not stay
        // installed for later ones.
        Log::setSink({});
        std::filesystem::remove_all(dir);
    }
    /// A run of the game: a world with its service on `file`, noting the notices shown.
    struct Run {
        World w;
        SteamControl* steam = nullptr;
        std::vector<std::string> notices;
        // The listener is added before the objects, so no notice is missed, and empty texts are
        // dropped because they announce nothing. SteamControl is added to an inactive object so
        // that storeFile is set before the component first becomes active.
        explicit Run(const std::filesystem::path& f) {
            w.addPlayerMessageListener([this](long long, const std::string& t, const std::string&) {
                if (!t.empty()) notices.push_back(t);
            });
            GameObject* con = w.createObject("Console");
            GameObject* panel = w.createObject("Panel", &con->transform());
            con->addComponent<StringDataBase>();
            ConsoleMsg* console = con->addComponent<ConsoleMsg>();
            console->console_Panel = panel;
            console->console_msg = w.createObject("Text", &panel->transform())->addComponent<Text>();
            GameObject* g = w.createObject("Steam");
            g->setActive(false);
            steam = g->addComponent<SteamControl>();
            steam->storeFile = f.string();
            g->setActive(true);
        }
    };
    std::filesystem::path dir, file;
};

TEST_F(Achievements, AnAchievementSetTwiceIsRecordedAndAnnouncedOnce) {
    {
        // The inner scope ends this session before the next one opens the same file.
        Run run(file);
        SteamControl::SetAchievement("Soldier");
        SteamControl::SetAchievement("Soldier");  // the career re-sets every met one after each result
        SteamControl::SetScore(450);
        EXPECT_EQ(run.steam->achieved, std::vector<std::string>{"Soldier"});
        ASSERT_EQ(run.notices.size(), 1u);
        EXPECT_NE(run.notices[0].find("Soldier"), std::string::npos);
    }
    Run again(file);
    EXPECT_TRUE(again.steam->service.isUnlocked("Soldier")) << "kept on restart";
    EXPECT_EQ(again.steam->service.score("Score"), 450);
    SteamControl::SetAchievement("Soldier");
    SteamControl::SetAchievement("SF");
    // `achieved` lists only what this session unlocked, so the repeated "Soldier" is absent, while
    // the service's own list below holds both in order of unlocking.
    EXPECT_EQ(again.steam->achieved, std::vector<std::string>{"SF"});
    EXPECT_EQ(again.notices.size(), 1u);
    EXPECT_EQ(again.steam->service.unlocked(), (std::vector<std::string>{"Soldier", "SF"}));
}

TEST_F(Achievements, AnUnreadableRecordIsKeptAsideAndANewOneStarted) {
    // Three ways to be unreadable: no JSON at all, valid JSON with a number where a name belongs,
    // and valid JSON without its scores.
    for (const char* bad : {"not json", R"({"achievements": [1], "scores": {}})", R"({"achievements": []})"}) {
        SCOPED_TRACE(bad);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(file) << bad;
        std::vector<std::string> log;
        Log::setSink([&](Log::Level, std::string_view line) { log.emplace_back(line); });
        Run run(file);
        EXPECT_TRUE(run.steam->service.unlocked().empty());
        // The directory is emptied for each input, so the number added to the name is 1 every
        // time.
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".unreadable1"));
        ASSERT_FALSE(log.empty());
        SteamControl::SetAchievement("Veteran");
        // The new record has to be on disk already while the session is still running, not just
        // when it ends.
        EXPECT_NE(files::readText(file).value_or("").find("Veteran"), std::string::npos);
    }
}

TEST_F(Achievements, ThePhoneBuildHasNoService) {
    Run run(file);
    // The flag is static, so it is put back before the checks and cannot leak into other tests.
    MainControl::mobile = true;
    SteamControl::SetAchievement("Skull");
    SteamControl::SetScore(10);
    MainControl::mobile = false;
    EXPECT_TRUE(run.steam->achieved.empty());
    EXPECT_TRUE(run.notices.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace tarvex::test
