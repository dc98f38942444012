/*
 * Decodes WAV and OGG Vorbis bytes held in memory into interleaved 16-bit samples, and writes such
 * samples back out as a WAV image. decodeAudio picks the decoder from the first four bytes. Both
 * decoders pass channel count and rate through checkLayout, cap the length at kMaxFrames and keep
 * whole frames only. Vorbis data reaches the library through callbacks over a MemoryReader, and
 * failures come back as text naming the faulty part.
 */
#include "platform/audio/audio_decode.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvex {

namespace {

// Assembling the value by shifts works at any alignment and host byte order; casting first keeps
// the top byte out of an int's sign bit.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

Result<PcmData> fail(std::string text) { return Result<PcmData>::failure(std::move(text)); }

// Returns an empty string for a usable layout, otherwise the message to fail with. The wide rate
// type holds a full 32-bit WAV rate without turning negative.
std::string checkLayout(int channels, long long frequency) {
    if (channels != 1 && channels != 2)
        return "channels: " + std::to_string(channels) + " (only mono or stereo)";
    if (frequency < kMinFrequency || frequency > kMaxFrequency)
        return "sample rate: " + std::to_string(frequency) + " Hz is out of range";
    return {};
}

// The sub-format GUID tail shared by every WAVE_FORMAT_EXTENSIBLE sub-format.
constexpr std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace

Result<PcmData> decodeWav(std::span<const std::uint8_t> bytes) {
    const std::size_t n = bytes.size();
    const std::uint8_t* b = bytes.data();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return fail("header: not a RIFF/WAVE file");

    int format = 0, channels = 0, bits = 0, blockAlign = 0;
    long long frequency = 0;
    bool haveFmt = false;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;

    std::size_t pos = 12;
    while (pos + 8 <= n) {
        const std::uint8_t* chunk = b + pos;
        const std::size_t size = le32(chunk + 4);
        const std::size_t body = pos + 8;
        // The loop condition keeps body within n, so the subtraction cannot wrap, whereas body +
        // size could where size_t is 32 bits.
        if (size > n - body)
            return fail(std::string("chunk '") + std::string(reinterpret_cast<const char*>(chunk), 4) +
                        "': size " + std::to_string(size) + " runs past the end of the file (truncated?)");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return fail("fmt chunk: too short");
            const std::uint8_t* f = b + body;
            format = le16(f);
            channels = le16(f + 2);
            frequency = le32(f + 4);
            blockAlign = le16(f + 12);
            bits = le16(f + 14);
            // The extensible layout keeps the real format code in the first two bytes of the
            // sub-format at offset 24; the other 14 bytes must match the shared tail before that
            // code is used.
            if (format == 0xFFFE) {
                if (size < 40) return fail("fmt chunk: extensible layout too short");
                if (std::memcmp(f + 26, kGuidTail, sizeof kGuidTail) != 0)
                    return fail("fmt chunk: unknown extensible sub-format");
                format = le16(f + 24);
            }
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = b + body;
            dataSize = size;
        }
        pos = body + size + (size & 1);  // chunks are padded to even sizes
        // The two chunks may come in either order; whatever follows the second is not examined, so
        // damage there does not fail the decode.
        if (data && haveFmt) break;
    }
    if (!haveFmt) return fail("fmt chunk: missing");
    if (!data) return fail("data chunk: missing");
    if (std::string e = checkLayout(channels, frequency); !e.empty()) return fail(e);

    const bool pcm8 = format == 1 && bits == 8, pcm16 = format == 1 && bits == 16;
    const bool float32 = format == 3 && bits == 32;
    if (!pcm8 && !pcm16 && !float32)
        return fail("fmt chunk: format " + std::to_string(format) + " with " + std::to_string(bits) +
                    " bits is not supported (PCM 8/16-bit or float 32-bit)");
    const int bytesPerSample = bits / 8;
    // The loop below steps by sample size alone, so frames must be packed without padding: 16-bit
    // stereo needs a block align of 4.
    if (blockAlign != bytesPerSample * channels) return fail("fmt chunk: block align does not match");

    // Both divisions round down: 11 bytes of 16-bit stereo give 5 samples, of which 4 are kept as
    // 2 full frames.
    const std::size_t count = dataSize / std::size_t(bytesPerSample);
    if (std::int64_t(count / std::size_t(channels)) > kMaxFrames) return fail("data chunk: too long");
    PcmData pcm;
    pcm.channels = channels;
    pcm.frequency = int(frequency);
    pcm.samples.resize(count - count % std::size_t(channels));
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        if (pcm8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            pcm.samples[i] = std::int16_t((int(data[i]) - 128) * 256);
        } else if (pcm16) {
            pcm.samples[i] = std::int16_t(le16(data + 2 * i));
        } else {
            std::uint32_t u = le32(data + 4 * i);
            float v;
            std::memcpy(&v, &u, 4);
            // NaN would pass through clamp and has no defined rounding, so non-finite values
            // become silence first.
            if (!std::isfinite(v)) v = 0;
            pcm.samples[i] = std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        }
    }
    return pcm;
}

namespace {

struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

std::size_t readCb(void* out, std::size_t size, std::size_t count, void* src) {
    auto* r = static_cast<MemoryReader*>(src);
    if (size == 0) return 0;
    // Counts whole items as fread does: with 10 bytes left and size 4, it copies 8 and returns 2.
    // At the end it returns 0.
    const std::size_t want = std::min(count, (r->bytes.size() - r->pos) / size);
    std::memcpy(out, r->bytes.data() + r->pos, want * size);
    r->pos += want * size;
    return want;
}
int seekCb(void* src, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(src);
    const auto size = static_cast<long long>(r->bytes.size());
    const long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long long>(r->pos) : size;
    const long long to = base + offset;
    // The position just past the last byte is allowed, since the library seeks to the end to learn
    // the stream's length. A refused seek leaves pos unchanged.
    if (to < 0 || to > size) return -1;
    r->pos = std::size_t(to);
    return 0;
}
long tellCb(void* src) { return long(static_cast<MemoryReader*>(src)->pos); }

}  // namespace

Result<PcmData> decodeOgg(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0)
        return fail("header: not an OGG file");
    MemoryReader reader{bytes};
    OggVorbis_File vf;
    ov_callbacks cb{readCb, seekCb, nullptr, tellCb};
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, cb) != 0)
        return fail("header: not a readable OGG Vorbis stream");
    // Created only after a successful open, it frees the decoder on every return below; reader is
    // declared earlier and so outlives it.
    struct Closer { OggVorbis_File* f; ~Closer() { ov_clear(f); } } closer{&vf};

    vorbis_info* info = ov_info(&vf, -1);
    if (!info) return fail("header: no Vorbis stream information");
    if (std::string e = checkLayout(info->channels, info->rate); !e.empty()) return fail(e);

    PcmData pcm;
    pcm.channels = info->channels;
    pcm.frequency = int(info->rate);
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > kMaxFrames) return fail("stream: too long");
    // The total only sizes the reservation: a negative error value skips it, and the loop checks
    // the real length as it grows.
    if (total > 0) pcm.samples.reserve(std::size_t(total) * std::size_t(pcm.channels));

    char buffer[8192];
    int section = 0;
    for (;;) {
        long got = ov_read(&vf, buffer, sizeof buffer, 0 /*little endian*/, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the stream: skip it, as players do
        if (got < 0) return fail("stream: corrupt Vorbis data");
        const std::size_t count = std::size_t(got) / 2;
        if (std::int64_t((pcm.samples.size() + count) / std::size_t(pcm.channels)) > kMaxFrames)
            return fail("stream: too long");
        const std::size_t at = pcm.samples.size();
        pcm.samples.resize(at + count);
        // ov_read was asked for little-endian words, so this direct copy relies on a little-endian
        // host.
        std::memcpy(pcm.samples.data() + at, buffer, count * 2);
    }
    if (pcm.samples.empty()) return fail("stream: no samples");
    pcm.samples.resize(pcm.samples.size() - pcm.samples.size() % std::size_t(pcm.channels));
    return pcm;
}

Result<PcmData> decodeAudio(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return decodeWav(bytes);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return decodeOgg(bytes);
    return fail("header: neither a WAV nor an OGG file");
}

// The RIFF size leaves out its own first 8 bytes, hence 36 plus the data after a 44-byte header.
// Four stereo samples at 48000 Hz give 8 data bytes, a RIFF size of 44, a byte rate of 192000 and
// a block align of 4.
std::vector<std::uint8_t> encodeWav16(std::span<const std::int16_t> interleaved, int channels,
                                      int frequency) {
    const std::uint32_t dataBytes = std::uint32_t(interleaved.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        out.push_back(std::uint8_t(v));
        out.push_back(std::uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(std::uint16_t(channels));
    put32(std::uint32_t(frequency));
    put32(std::uint32_t(frequency * channels * 2));
    put16(std::uint16_t(channels * 2));
    put16(16);
    tag("data");
    put32(dataBytes);
    for (std::int16_t s : interleaved) put16(std::uint16_t(s));
    return out;
}

}  // namespace tarvex
