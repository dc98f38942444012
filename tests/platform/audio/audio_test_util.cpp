/*
 * Makes short test sounds and measures decoded samples. Each sound comes from the same 440 Hz
 * sine: sineWav() and sineOgg() wrap it as complete files in memory, which writeFile() can put on
 * disk, while toneClip() builds a clip from the samples with no file format between. peakOf() and
 * rmsOf() bring 16-bit samples to a scale where 1 is full, so results can be held against the
 * sine's amplitude of 0.5.
 */
#include "audio_test_util.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace tarvex::test {

namespace {
// Low byte first, as RIFF requires, whatever the byte order of the machine: 0x1234 is written as
// 34 12.
void put16(std::vector<std::uint8_t>& v, unsigned x) {
    v.push_back(std::uint8_t(x));
    v.push_back(std::uint8_t(x >> 8));
}
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
}
// Copies exactly four characters and no terminator, so t must have at least four.
void tag(std::vector<std::uint8_t>& v, const char* t) { v.insert(v.end(), t, t + 4); }
float sineAt(int i, int frequency) { return 0.5f * std::sin(6.2831853f * 440.0f * float(i) / float(frequency)); }
}  // namespace

// bits must be 8, 16 or 32, where 32 means float samples. The second channel is the first one
// negated, so swapped channels show up and a mix of the two cancels out.
std::vector<std::uint8_t> sineWav(int bits, int channels, int frequency, int frames, bool extensible) {
    std::vector<std::uint8_t> data;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const float s = sineAt(i, frequency) * (c == 1 ? -1.0f : 1.0f);
            if (bits == 8) {
                // 8-bit WAV samples are unsigned, with silence at 128.
                data.push_back(std::uint8_t(std::lround(128 + s * 127)));
            } else if (bits == 16) {
                put16(data, std::uint16_t(std::int16_t(std::lround(s * 32767))));
            } else {
                std::uint32_t u;
                std::memcpy(&u, &s, 4);
                put32(data, u);
            }
        }
    }
    std::vector<std::uint8_t> out;
    const std::uint32_t fmtSize = extensible ? 40 : 16;
    tag(out, "RIFF");
    // Counts all that follows this field: "WAVE", two chunk headers of 8 bytes and both chunk
    // bodies. With a 16-byte format and 1000 bytes of data that is 4 + 8 + 16 + 8 + 1000 = 1036.
    put32(out, std::uint32_t(4 + 8 + fmtSize + 8 + data.size()));
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, fmtSize);
    const unsigned format = bits == 32 ? 3 : 1;
    put16(out, extensible ? 0xFFFE : format);
    put16(out, unsigned(channels));
    put32(out, std::uint32_t(frequency));
    put32(out, std::uint32_t(frequency * channels * bits / 8));
    put16(out, unsigned(channels * bits / 8));
    put16(out, unsigned(bits));
    if (extensible) {
        // The size of the extension that follows: 2 + 4 + 2 + 14 = 22 bytes.
        put16(out, 22);
        put16(out, unsigned(bits));
        put32(out, channels == 2 ? 3 : 4);
        put16(out, format);
        const std::uint8_t tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        out.insert(out.end(), tail, tail + 14);
    }
    tag(out, "data");
    put32(out, std::uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Encodes the sine as Vorbis in an Ogg stream, with the same signal in every channel. Samples go
// through analysis into blocks, blocks into packets and packets into pages.
std::vector<std::uint8_t> sineOgg(int channels, int frequency, int frames) {
    std::vector<std::uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, channels, frequency, 0.4f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_packet header, comm, code;
    // The three header packets must come first; flushing them afterwards makes the audio start on
    // a page of its own.
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    // A page only points into memory owned by the stream, so its bytes are copied before the next
    // call on it.
    auto emit = [&](ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    while (ogg_stream_flush(&os, &og)) emit(og);

    int done = 0;
    bool eos = false;
    while (!eos) {
        // 2500 frames go in as 1024, 1024 and 452; the next round has none left and takes the
        // other branch.
        const int n = std::min(1024, frames - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buf[c][i] = sineAt(done + i, frequency);
            vorbis_analysis_wrote(&vd, n);
            done += n;
        } else {
            // Writing 0 samples marks the end of the input. The encoder then flags its last
            // packet, which yields the end-of-stream page that stops the loop.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    emit(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    // The block and the analysis state refer to vi, so it is cleared last.
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// Mono at 8000 Hz, with the length cut down to whole samples: 0.5 s gives 4000.
std::shared_ptr<AudioClip> toneClip(float seconds, const char* name) {
    std::vector<float> s(std::size_t(seconds * 8000));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = sineAt(int(i), 8000);
    return AudioClip::fromSamples(name, s, 1, 8000);
}

void writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

float peakOf(std::span<const std::int16_t> s) {
    int p = 0;
    // Widened to int first, since the magnitude of -32768 does not fit in 16 bits; that sample
    // gives a peak of exactly 1.
    for (std::int16_t v : s) p = std::max(p, std::abs(int(v)));
    return float(p) / 32768.0f;
}

// A sine of amplitude 0.5 gives about 0.354 over whole periods. Empty input gives 0 instead of a
// division by zero.
float rmsOf(std::span<const std::int16_t> s) {
    if (s.empty()) return 0;
    double sum = 0;
    for (std::int16_t v : s) sum += double(v) * v;
    return float(std::sqrt(sum / double(s.size())) / 32768.0);
}

}  // namespace tarvex::test
