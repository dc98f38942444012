/*
 * Links a world's sources and listeners to its audio device. Both lists hold plain pointers that
 * own nothing, so a source or listener has to be taken out before it dies. Each frame render()
 * settles the listener's pose first, then lets the sources that have sounded push their state, and
 * advances the device last, so what a source works out from the listener uses this frame's pose.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace tarvex {

namespace {

AudioDeviceOptions defaultOptions(const World& world) {
    AudioDeviceOptions o;
    if (world.headless())
        // only one OpenAL device can be open; another world's device keeps it
        o.output = AudioDevice::current() ? AudioOutput::StateOnly : AudioOutput::Null;
    return o;
}

}  // namespace

AudioSystem::AudioSystem(World& world)
    : world_(world), device_(std::make_unique<AudioDevice>(nextOptions_ ? *nextOptions_ : defaultOptions(world))) {}

AudioSystem::~AudioSystem() {
    // sources outliving the system (never the case inside a world) must not call back
    for (AudioSource* s : sources_) s->system_ = nullptr;
    for (AudioListener* l : listeners_) l->system_ = nullptr;
}

void AudioSystem::useDeviceOptions(std::optional<AudioDeviceOptions> options) { nextOptions_ = std::move(options); }

void AudioSystem::add(AudioSource* s) {
    s->systemIndex_ = sources_.size();
    sources_.push_back(s);
}

void AudioSystem::remove(AudioSource* s) {
    // swap-remove: a volley of rounds, each with its source, ends without searching the list
    const std::size_t i = s->systemIndex_;
    // A source whose stored index no longer points at itself, such as one already removed, is left
    // alone.
    if (i >= sources_.size() || sources_[i] != s) return;
    sources_[i] = sources_.back();
    // The moved entry must learn its new place: removing index 1 of 4 puts entry 3 at 1.
    sources_[i]->systemIndex_ = i;
    sources_.pop_back();
}

void AudioSystem::remove(AudioListener* l) {
    auto it = std::find(listeners_.begin(), listeners_.end(), l);
    // Erasing keeps the order, which a swap would not: activeListener() takes the first usable
    // entry.
    if (it != listeners_.end()) listeners_.erase(it);
}

AudioListener* AudioSystem::activeListener() const {
    for (AudioListener* l : listeners_)
        if (!l->gameObject().destroyed() && l->isActiveAndEnabled()) return l;
    return nullptr;
}

void AudioSystem::render() {
    if (AudioListener* l = activeListener()) {
        const Transform& t = l->transform();
        const AudioVec3 pos = toDevice(t.position()), fwd = toDevice(t.forward()), up = toDevice(t.up());
        const AudioVec3 was = device_->listenerPosition(), wasF = device_->listenerForward(), wasU = device_->listenerUp();
        auto same = [](AudioVec3 a, AudioVec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
        // Without an active listener the device keeps its last pose.
        if (!same(pos, was) || !same(fwd, wasF) || !same(up, wasU)) device_->setListener(pos, fwd, up);
    }
    for (AudioSource* s : sources_)
        if (s->sounded_) s->apply();
    device_->update(world_.time().unscaledDeltaTime());
}

}  // namespace tarvex
