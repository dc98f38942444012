// The committed sound set: every file is listed, loads, is audible and has a sensible length;
// the loops run on into their start without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <cctype>
#include <set>
#include <sstream>

#include "audio_test_util.h"
#include "platform/audio/audio_clip.h"

using namespace tarvex;
using namespace tarvex::test;
namespace fs = std::filesystem;

namespace {

const fs::path kDir = fs::path(TARVEX_ASSETS_DIR) / "sounds";

// Looks only at the folder itself, not at subfolders. The set gives a fixed order, so failures
// come out the same on every run.
std::set<std::string> wavFiles() {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(kDir))
        if (e.path().extension() == ".wav") names.insert(e.path().filename().string());
    return names;
}

// names in the README, with "a_1.wav … a_4.wav" standing for the four files
std::set<std::string> listedFiles() {
    std::ifstream in(kDir / "README.md");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // Any other character, such as a capital, a hyphen or a backtick, ends a name. The casts
    // matter because the README holds non-ASCII text, and a negative char is not valid input for
    // these functions.
    auto isNameChar = [](char c) { return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'; };
    // Order and repeats are kept here, since a range is recognized by two names standing next to
    // each other.
    std::vector<std::string> found;  // in order of appearance
    for (std::size_t at = text.find(".wav"); at != std::string::npos; at = text.find(".wav", at + 4)) {
        std::size_t from = at;
        while (from > 0 && isNameChar(text[from - 1])) --from;
        // A bare ".wav" with no name before it is skipped.
        if (from < at) found.push_back(text.substr(from, at - from));
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < found.size(); ++i) {
        names.insert(found[i] + ".wav");
        // "x_1 … x_N": the numbers between
        const std::string& a = found[i];
        // For "step_1" followed by "step_4" the stem is "step_", and the loop adds step_2 and
        // step_3; both ends are inserted on their own turns. The last number must be a single
        // digit, so a range reaches 9 at most.
        if (i + 1 < found.size() && a.size() > 2 && a.ends_with("_1")) {
            const std::string stem = a.substr(0, a.size() - 1);
            const std::string& b = found[i + 1];
            if (b.starts_with(stem) && b.size() == stem.size() + 1 && std::isdigit(static_cast<unsigned char>(b.back())))
                for (int k = 2; k < b.back() - '0'; ++k) names.insert(stem + std::to_string(k) + ".wav");
        }
    }
    return names;
}

}  // namespace

TEST(SoundAssets, EveryFileIsListedAndEveryListedFileExists) {
    const auto files = wavFiles(), listed = listedFiles();
    for (const auto& f : files) EXPECT_TRUE(listed.count(f)) << f << " is not described in README.md";
    for (const auto& f : listed) EXPECT_TRUE(files.count(f)) << f << " is described but missing";
    // Without a lower bound, an empty folder and an empty list would agree and pass.
    EXPECT_GE(files.size(), 40u);
}

TEST(SoundAssets, EveryFileLoadsIsAudibleAndHasASensibleLength) {
    std::uintmax_t total = 0;
    for (const auto& name : wavFiles()) {
        SCOPED_TRACE(name);
        total += fs::file_size(kDir / name);
        auto clip = AudioClip::load("sounds/" + name);
        // A file that fails to load ends the whole test, so the files after it are not checked in
        // that run.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_TRUE(clip->frequency() == 44100 || clip->frequency() == 22050) << clip->frequency();
        // The name alone decides which length limits apply and whether the seam is checked.
        const bool loop = name.find("_loop") != std::string::npos;
        if (loop) {
            EXPECT_GE(clip->length(), 15.0f);
            EXPECT_LE(clip->length(), 40.0f);
        } else {
            EXPECT_GE(clip->length(), 0.03f);
            EXPECT_LE(clip->length(), 3.0f);
        }
        const auto s = clip->samples();
        EXPECT_GT(peakOf(s), 0.3f);
        EXPECT_LT(peakOf(s), 0.999f) << "clipped";
        // the loudest 20 ms must carry real energy, not a lone spike
        const std::size_t w = std::size_t(clip->frequency() / 50);
        float best = 0;
        // Windows overlap by half, so a short burst lying across the edge of one window falls more
        // fully into the next.
        for (std::size_t i = 0; i + w <= s.size(); i += w / 2) best = std::max(best, rmsOf(s.subspan(i, w)));
        EXPECT_GT(best, 0.05f);
        if (loop) {
            double sum = 0;
            for (std::size_t i = 1; i < s.size(); ++i) sum += std::pow(double(s[i] - s[i - 1]), 2);
            // The RMS difference between neighbouring samples, a measure of how fast this sound
            // normally moves.
            const double typicalStep = std::sqrt(sum / double(s.size() - 1));
            // When looping, the last sample is followed by the first. That jump may be at most
            // three typical steps, so a noisy loop is allowed a larger one than a smooth loop.
            EXPECT_LT(std::abs(int(s.front()) - int(s.back())), 3.0 * typicalStep) << "seam at the loop point";
        }
    }
    // 10 MiB for the whole set.
    EXPECT_LT(total, 10u << 20);
}
