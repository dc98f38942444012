// tarvex-sfx OUTDIR — writes the game's synthesized sound set into OUTDIR as 16-bit mono WAV.
#include <cstdio>
#include <filesystem>

#include "platform/audio/audio_decode.h"
#include "platform/files/files.h"
#include "sfx.h"

int main(int argc, char** argv) {
    using namespace tarvex;
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvex-sfx OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    // ec is not examined: the run goes on to the writes, whose own results decide the exit code.
    std::filesystem::create_directories(out, ec);
    int failures = 0;
    // The families share one signature, so the list holds plain function pointers; calling them
    // one at a time keeps only one family's samples in memory.
    for (auto family : {sfx::weaponShots, sfx::weaponMechanics, sfx::interfaceSounds, sfx::impactSounds,
                        sfx::outdoorSounds, sfx::musicLoops, sfx::resultSounds}) {
        for (const sfx::Sound& s : family()) {
            const auto pcm = synth::toPcm16(s.samples);
            const auto bytes = encodeWav16(pcm, 1, s.rate);
            const auto path = out / (s.name + ".wav");
            if (auto r = files::writeAtomic(path, bytes); !r) {
                std::fprintf(stderr, "tarvex-sfx: %s: %s\n", path.c_str(), r.error().c_str());
                // A failed file is counted and skipped, so the others are still attempted before
                // the program exits with 1.
                ++failures;
                continue;
            }
            std::printf("%-28s %6.2f s  %7zu bytes\n", (s.name + ".wav").c_str(),
                        double(s.samples.size()) / s.rate, bytes.size());
        }
    }
    return failures ? 1 : 0;
}
