/*
 * Feeds AudioClip in-memory WAV and OGG bytes, files in a temporary folder and raw float samples,
 * then checks the clip or the error that comes back. Good input is judged by layout, length and
 * loudness rather than by exact samples, since 8-bit and Vorbis data lose precision. Bad input is
 * made by damaging single header fields of a valid file, so each case should fail for one known
 * reason. The load tests share the clip cache, which outlives a single call and is emptied
 * explicitly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio_test_util.h"
#include "platform/audio/audio_clip.h"

using namespace tarvex;
using namespace tarvex::test;

TEST(AudioClip, DecodesWavLayouts) {
    struct Case { const char* what; int bits, channels, frequency; bool extensible; } cases[] = {
        {"8-bit mono", 8, 1, 11025, false},     {"8-bit stereo", 8, 2, 22050, false},
        {"16-bit mono", 16, 1, 44100, false},   {"16-bit stereo", 16, 2, 48000, false},
        {"float stereo", 32, 2, 44100, false},  {"extensible 16-bit", 16, 2, 44100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A quarter of a second. For 11025 Hz the division truncates to 2756 frames, or 0.24998 s,
        // which the tolerance on the length allows for.
        const int frames = c.frequency / 4;
        auto r = AudioClip::decode(sineWav(c.bits, c.channels, c.frequency, frames, c.extensible), c.what);
        ASSERT_TRUE(r) << r.error();
        EXPECT_EQ((*r)->channels(), c.channels);
        EXPECT_EQ((*r)->frequency(), c.frequency);
        EXPECT_EQ((*r)->frames(), frames);
        EXPECT_NEAR((*r)->length(), 0.25f, 1e-4f);
        EXPECT_NEAR(peakOf((*r)->samples()), 0.5f, 0.02f);
        // the second channel was written inverted: the layout must come out interleaved
        if (c.channels == 2) {
            auto s = (*r)->samples();
            // Samples 20 and 21 are the left and right values of frame 10, so opposite signs
            // cancel. The slack of 300 covers one 8-bit step, which is 256 on the 16-bit scale.
            EXPECT_NEAR(s[20] + s[21], 0, 300);
        }
    }
}

TEST(AudioClip, DecodesOggVorbis) {
    for (int channels : {1, 2}) {
        auto r = AudioClip::decode(sineOgg(channels, 22050, 11025), "tone.ogg");
        ASSERT_TRUE(r) << r.error();
        EXPECT_EQ((*r)->channels(), channels);
        EXPECT_EQ((*r)->frequency(), 22050);
        EXPECT_NEAR((*r)->length(), 0.5f, 0.01f);
        // A sine of amplitude 0.5 has an RMS of about 0.354. RMS is compared because a lossy codec
        // does not keep single samples or exact peaks.
        EXPECT_NEAR(rmsOf((*r)->samples()), 0.5f / std::sqrt(2.0f), 0.03f);
    }
}

TEST(AudioClip, RefusesBadFiles) {
    std::vector<std::uint8_t> good = sineWav(16, 1, 8000, 800);
    auto truncated = good;
    // The data chunk still declares 1600 bytes (800 frames of 2 bytes), 100 more than are left.
    truncated.resize(good.size() - 100);
    // 36 bytes hold the 12-byte RIFF header and the 24-byte fmt chunk, and stop just before the
    // data chunk.
    auto noData = std::vector<std::uint8_t>(good.begin(), good.begin() + 36);
    auto threeChannels = sineWav(16, 1, 8000, 800);
    // WAV fields are little-endian: the channel count starts at byte 22, the sample rate at 24,
    // the bits per sample at 34 and the data chunk's size at 40.
    threeChannels[22] = 3;
    auto zeroRate = sineWav(16, 1, 8000, 800);
    for (int i = 24; i < 28; ++i) zeroRate[std::size_t(i)] = 0;
    auto bits24 = sineWav(16, 1, 8000, 800);
    bits24[34] = 24;
    auto hugeChunk = good;
    // With the largest 32-bit size, a bounds check that adds offset and size in 32 bits would wrap
    // round and pass.
    hugeChunk[40] = hugeChunk[41] = hugeChunk[42] = hugeChunk[43] = 0xFF;
    std::vector<std::uint8_t> ogg = sineOgg(1, 22050, 4000);
    auto oggHead = std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + 60);
    auto oggGarbage = ogg;
    // The first 200 bytes stay intact, so the stream still begins as a real OGG file and the
    // decoder fails further in.
    for (std::size_t i = 200; i < oggGarbage.size(); ++i) oggGarbage[i] = std::uint8_t(i * 7);
    const std::string text = "not a sound at all";

    struct Case { const char* what; std::vector<std::uint8_t> bytes; const char* field; } cases[] = {
        {"empty", {}, "header"},
        {"text", {text.begin(), text.end()}, "header"},
        {"truncated data", truncated, "chunk 'data'"},
        {"no data chunk", noData, "data chunk"},
        {"three channels", threeChannels, "channels"},
        {"zero rate", zeroRate, "sample rate"},
        {"24-bit", bits24, "24 bits"},
        {"chunk size past end", hugeChunk, "runs past the end"},
        {"ogg cut after header", oggHead, "header"},
        {"ogg garbage", oggGarbage, ""},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = AudioClip::decode(c.bytes, "bad.sound");
        EXPECT_FALSE(r);
        EXPECT_NE(r.error().find("bad.sound: "), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(c.field), std::string::npos) << r.error();
    }
}

TEST(AudioClip, LoadCachesByPathAndLogsMissingOrBadFiles) {
    TempFolder d("audio");
    writeFile(d.path / "good.wav", sineWav(16, 1, 8000, 800));
    writeFile(d.path / "bad.wav", std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 1, 2});

    auto a = AudioClip::load((d.path / "good.wav").string());
    ASSERT_TRUE(a);
    EXPECT_EQ(AudioClip::load((d.path / "good.wav").string()), a);

    for (const char* name : {"bad.wav", "missing.wav"}) {
        const std::string path = (d.path / name).string();
        testing::internal::CaptureStderr();
        EXPECT_EQ(AudioClip::load(path), nullptr);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(path), std::string::npos) << log;
    }
    AudioClip::clearCache();
    // The variable still owns the first clip, so the new one cannot reuse its address and a
    // different pointer proves a second load.
    EXPECT_NE(AudioClip::load((d.path / "good.wav").string()), a);  // read anew after clearing
}

TEST(AudioClip, RelativePathsAreInsideTheAssetsFolder) {
    EXPECT_EQ(AudioClip::resolve("sounds/x.wav"), std::filesystem::path(TARVEX_ASSETS_DIR) / "sounds/x.wav");
    EXPECT_EQ(AudioClip::resolve("/tmp/x.wav"), std::filesystem::path("/tmp/x.wav"));
}

TEST(AudioClip, FromSamplesClampsAndRefusesBadLayouts) {
    // Read as stereo these are three frames. Out-of-range values clamp to 32767 and -32767, and
    // NaN becomes silence.
    const float s[] = {0.0f, 2.0f, -2.0f, NAN, 0.5f, -0.5f};
    auto clip = AudioClip::fromSamples("made", s, 2, 1000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 3);
    EXPECT_FLOAT_EQ(clip->length(), 0.003f);
    EXPECT_EQ(clip->samples()[1], 32767);
    EXPECT_EQ(clip->samples()[2], -32767);
    EXPECT_EQ(clip->samples()[3], 0);

    testing::internal::CaptureStderr();
    // Six samples would divide evenly into three channels, so it is the channel count itself that
    // is refused. The next call has a valid count and fails on its rate of 10 Hz.
    EXPECT_EQ(AudioClip::fromSamples("made", s, 3, 1000), nullptr);
    EXPECT_EQ(AudioClip::fromSamples("made", s, 1, 10), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("made"), std::string::npos);
}
