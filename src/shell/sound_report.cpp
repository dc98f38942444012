// The sound controller's member of the headless runner's report: the ambient loop and the music
// on its sources, and whether they play.
#include <filesystem>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/headless_report.h"
#include "shell/snd_control.h"

namespace tarvex {
namespace {

std::string sourceReport(const Ref<AudioSource>& ref) {
    const AudioSource* s = ref.get();
    // the clip's file name only: its folder depends on the machine
    const std::string clip = s && s->clip ? std::filesystem::path(s->clip->name()).filename().string() : std::string();
    return "{\"clip\":" + HeadlessReport::quote(clip) + ",\"playing\":" + (s && s->isPlaying() ? "true" : "false") +
           ",\"mute\":" + (s && s->mute ? "true" : "false") + "}";
}

std::string soundReport(World&) {
    const SndControl* c = SndControl::current;
    if (!c) return "null";
    return "{\"background\":" + sourceReport(c->mainSource) + ",\"music\":" + sourceReport(c->musicSource) + "}";
}

[[maybe_unused]] const bool registered = (HeadlessReport::addSection("sound", soundReport), true);

}  // namespace
}  // namespace tarvex
