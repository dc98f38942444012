/*
 * Writes small files of good and bad bytes, loads each as a text asset and checks that only valid
 * UTF-8 within the size limit is accepted.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/text_asset.h"

namespace tarvex {
namespace {

TEST(TextAssetTest, ReadsUtf8TextAndRefusesWhatIsNot) {
    const auto dir = std::filesystem::temp_directory_path() / ("tarvex-text-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> log;
    // The sink holds a reference to the local log, so it has to be reset before this function
    // returns.
    Log::setSink([&](Log::Level, std::string_view l) { log.emplace_back(l); });
    struct Case {
        const char* file;
        std::string bytes;
        bool ok;
    };
    // \xD1 announces a second byte that never comes, and \xE9 is followed by a plain 'd'; neither
    // is valid UTF-8.
    const Case cases[] = {
        {"good.txt", "Créditos — Титры\n", true},
        {"cut.txt", "Titr\xD1", false},  // a sequence cut off at the end
        {"latin1.txt",
         "Cr\xE9"
         "ditos",
         false},  // not UTF-8
        {"big.txt", std::string(TextAsset::kMaxBytes + 1, 'a'), false},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / c.file, std::ios::binary) << c.bytes;
        auto a = TextAsset::loadAsset((dir / c.file).string());
        EXPECT_EQ(a != nullptr, c.ok) << c.file;
        if (a) {
            EXPECT_EQ(a->text, c.bytes);
        }
    }
    // Drops the lines from the cases above, so the count covers just the two loads below.
    log.clear();
    EXPECT_EQ(TextAsset::loadAsset((dir / "missing.txt").string()), nullptr);
    EXPECT_EQ(TextAsset::loadAsset("../outside.txt"), nullptr);
    EXPECT_EQ(log.size(), 2u) << "each refusal is logged";
    Log::setSink({});
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvex
