// The weapon's own mechanism and handling: clicks of the trigger group, the hammer, the bolt,
// the magazine, and the weapon raised or lowered.
#include <cmath>

#include "sfx.h"

namespace tarvex::sfx {

using namespace synth;

namespace {

Sound make(const char* name, float seconds, std::uint64_t seed, float peakLevel,
           void (*build)(Buffer&, Rng&)) {
    Rng rng(seed);
    Buffer b = silence(seconds, kRate);
    build(b, rng);
    finish(b, peakLevel);
    return {name, kRate, std::move(b)};
}

}  // namespace

std::vector<Sound> weaponMechanics() {
    std::vector<Sound> out;
    // the hammer falls on an empty chamber: a hard, small, dry metallic tick
    out.push_back(make("dry_click", 0.15f, 201, 0.8f, [](Buffer& b, Rng& rng) {
        put(b, metalClick(rng, 3100.0f, 0.006f), 0.0f, 1.0f);
        put(b, metalClick(rng, 4300.0f, 0.004f), 0.007f, 0.35f);
        put(b, thud(rng, 350.0f, 0.006f), 0.0f, 0.25f);
    }));
    // the hammer drawn back: a ratchet of two catches, the second the full-cock notch
    out.push_back(make("hammer_cock", 0.3f, 202, 0.85f, [](Buffer& b, Rng& rng) {
        put(b, scrape(rng, 0.07f, 2600.0f, 3200.0f), 0.004f, 0.12f);
        put(b, metalClick(rng, 2500.0f, 0.008f), 0.0f, 0.55f);
        put(b, metalClick(rng, 2900.0f, 0.010f), 0.045f, 0.5f);
        put(b, metalClick(rng, 2100.0f, 0.016f), 0.085f, 1.0f);
        put(b, thud(rng, 420.0f, 0.01f), 0.085f, 0.3f);
    }));
    // the hammer released: one heavy snap with a body knock
    out.push_back(make("hammer_fall", 0.25f, 203, 0.9f, [](Buffer& b, Rng& rng) {
        put(b, metalClick(rng, 1650.0f, 0.02f), 0.0f, 1.0f);
        put(b, thud(rng, 300.0f, 0.015f), 0.0f, 0.5f);
        put(b, metalClick(rng, 3800.0f, 0.005f), 0.003f, 0.3f);
    }));
    // the trigger going forward and the disconnector catching: a faint, light click
    out.push_back(make("trigger_reset", 0.08f, 204, 0.5f, [](Buffer& b, Rng& rng) {
        put(b, metalClick(rng, 4200.0f, 0.004f, 0.08f), 0.0f, 1.0f);
    }));
    // the bolt handle lifted: a cam clack and a short slide
    out.push_back(make("bolt_unlock", 0.25f, 205, 0.85f, [](Buffer& b, Rng& rng) {
        put(b, metalClick(rng, 1800.0f, 0.018f), 0.0f, 1.0f);
        put(b, scrape(rng, 0.06f, 2200.0f, 2600.0f), 0.01f, 0.35f);
        put(b, thud(rng, 380.0f, 0.012f), 0.0f, 0.35f);
    }));
    // the bolt run forward and turned down: a slide, a heavy clack, a latch
    out.push_back(make("bolt_lock", 0.35f, 206, 0.9f, [](Buffer& b, Rng& rng) {
        put(b, scrape(rng, 0.08f, 2800.0f, 2000.0f), 0.0f, 0.4f);
        put(b, metalClick(rng, 1350.0f, 0.028f), 0.085f, 1.0f);
        put(b, thud(rng, 220.0f, 0.02f), 0.085f, 0.6f);
        put(b, metalClick(rng, 2600.0f, 0.012f), 0.16f, 0.5f);
    }));
    // the full cycle: unlock, pull back to the stop, push forward, lock
    out.push_back(make("bolt_cycle", 0.75f, 207, 0.9f, [](Buffer& b, Rng& rng) {
        put(b, metalClick(rng, 1800.0f, 0.016f), 0.0f, 0.8f);
        put(b, scrape(rng, 0.14f, 1900.0f, 3300.0f), 0.03f, 0.45f);
        put(b, metalClick(rng, 1250.0f, 0.025f), 0.18f, 1.0f);
        put(b, thud(rng, 260.0f, 0.015f), 0.18f, 0.4f);
        put(b, scrape(rng, 0.12f, 3100.0f, 2000.0f), 0.33f, 0.45f);
        put(b, metalClick(rng, 1400.0f, 0.028f), 0.46f, 1.0f);
        put(b, thud(rng, 220.0f, 0.02f), 0.46f, 0.5f);
        put(b, metalClick(rng, 2600.0f, 0.012f), 0.56f, 0.6f);
    }));
    // the release pressed and the magazine sliding out of the well
    out.push_back(make("mag_out", 0.4f, 208, 0.85f, [](Buffer& b, Rng& rng) {
        put(b, metalClick(rng, 2900.0f, 0.008f), 0.0f, 0.7f);
        put(b, scrape(rng, 0.12f, 2100.0f, 1400.0f), 0.02f, 0.55f);
        put(b, metalClick(rng, 900.0f, 0.02f), 0.15f, 0.6f);
        put(b, thud(rng, 260.0f, 0.02f), 0.15f, 0.4f);
    }));
    // the magazine pushed home: a slide up, a firm seat, the catch snapping in
    out.push_back(make("mag_in", 0.35f, 209, 0.9f, [](Buffer& b, Rng& rng) {
        put(b, scrape(rng, 0.08f, 1400.0f, 2200.0f), 0.0f, 0.45f);
        put(b, thud(rng, 200.0f, 0.025f), 0.085f, 0.9f);
        put(b, metalClick(rng, 1100.0f, 0.02f), 0.085f, 0.8f);
        put(b, metalClick(rng, 3000.0f, 0.008f), 0.1f, 0.7f);
    }));
    // raising the weapon: sleeve cloth, a sling swivel clink, the hands settling on the grip
    out.push_back(make("equip", 0.6f, 210, 0.8f, [](Buffer& b, Rng& rng) {
        put(b, cloth(rng, 0.4f), 0.0f, 0.6f);
        put(b, metalClick(rng, 2700.0f, 0.03f, 0.2f), 0.22f, 0.35f);
        put(b, metalClick(rng, 3300.0f, 0.02f, 0.2f), 0.27f, 0.2f);
        put(b, thud(rng, 180.0f, 0.03f), 0.33f, 0.7f);
    }));
    // lowering the weapon: cloth, a soft knock against the body, a loose rattle
    out.push_back(make("drop", 0.6f, 211, 0.8f, [](Buffer& b, Rng& rng) {
        put(b, cloth(rng, 0.3f), 0.0f, 0.6f);
        put(b, thud(rng, 150.0f, 0.04f), 0.2f, 0.9f);
        put(b, metalClick(rng, 2300.0f, 0.015f, 0.15f), 0.21f, 0.3f);
        put(b, metalClick(rng, 2800.0f, 0.012f, 0.15f), 0.25f, 0.2f);
        put(b, metalClick(rng, 2500.0f, 0.01f, 0.15f), 0.29f, 0.1f);
    }));
    return out;
}

}  // namespace tarvex::sfx
