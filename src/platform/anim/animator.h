#pragma once
// Plays an AnimatorController: parameter values, the current state of each layer, its time, and
// the events that fall due, reported in time order through a sink.
//
// Timing rules (frame-exact and deterministic; all times are game time):
// - update(dt) with dt <= 0 (or NaN) does nothing at all: a paused game freezes animation,
//   transitions and events. Parameters may still be set; they act at the next update.
// - A state's time advances at duration-seconds per second times its speed (times its float speed
//   parameter when it has one; a negative product counts as 0). It starts at 0 on entering.
//   A looping state wraps every `duration`; a non-looping state's time runs on past its end, and
//   its pose holds the last frame.
// - An event at state time e fires when the state's time reaches e (an interval closed at the end):
//   events at 0 fire on entering, events at `duration` fire when the state reaches its end, and in
//   a looping state every event fires once per loop. At a loop's wrap the ending loop's events
//   fire, then transitions are tried, and only if the state stays do the next loop's time-0 events
//   fire. Every event crossed during an update fires
//   exactly once and in time order, however large dt is; the update stops at each event and at
//   each exit-time point, so transitions and events interleave as they would in tiny frames.
//   Events of several layers at one instant fire in layer order.
// - At each such instant, and at the start of every update, a layer first fires its due events,
//   then looks for a transition: its any-state transitions in authored order, then the current
//   state's, in authored order; the first whose conditions all hold (and whose exit time is met)
//   is taken. An exit time on a non-looping state is met from that normalised time on; on a
//   looping state it is met only at the instants the time crosses exitTime + k (k = 0, 1, ...),
//   so a loop finishes its cycle before it leaves. Any-state transitions skip the current state
//   unless `allowSelf`. Taking a transition: its triggers are reset (unless consumeTriggers is
//   false), the old state's onExit hooks run, the new state is entered at time 0 and its onEnter
//   hooks run, then its time-0 events fire. A chain of transitions at one instant is cut after as
//   many transitions as the layer has states (no endless ping-pong).
// - A transition's blend only cross-fades the pose: the old state keeps advancing for the renderer
//   (previousState, blendWeight) but fires no more events.
// - Hooks: "method" hooks are reported through the sink like events; "set" hooks write a parameter.
//   The default states' onEnter hooks and the hooks of play() run at the next update with dt > 0.
// - The sink may set parameters and call play(); it must not destroy the Animator or call update().
// - One update stops at no more than kMaxStepsPerUpdate instants; past that (an absurd dt), the
//   rest of dt is skipped without firing its events.
// Hot path: update() does no allocation and no name lookup; cache parameterIndex() results.
#include "platform/anim/animator_controller.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace tarvex {

class Animator {
public:
    /// Receives every event and method hook: the method's name and its argument.
    using EventSink = std::function<void(std::string_view method, const AnimArg& arg)>;
    static constexpr int kMaxStepsPerUpdate = 10000;

    /// Plays `controller` (must not be null): parameters at their defaults, each layer in its default state.
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& controller() const { return *controller_; }
    /// Sets the receiver of events and method hooks; without one they are dropped.
    void setEventSink(EventSink sink) { sink_ = std::move(sink); }

    /// Index of a parameter by name, or -1. Searches; cache the result.
    int parameterIndex(std::string_view name) const { return controller_->parameterIndex(name); }

    // Setters return false (and change nothing) for a bad index, an unknown name or another type.
    // setBool also sets or clears a trigger.
    bool setBool(int index, bool value);
    bool setFloat(int index, float value);
    bool setInteger(int index, int value);
    bool setTrigger(int index);
    bool resetTrigger(int index);
    bool setBool(std::string_view name, bool value) { return setBool(parameterIndex(name), value); }
    bool setFloat(std::string_view name, float value) { return setFloat(parameterIndex(name), value); }
    bool setInteger(std::string_view name, int value) { return setInteger(parameterIndex(name), value); }
    bool setTrigger(std::string_view name) { return setTrigger(parameterIndex(name)); }
    bool resetTrigger(std::string_view name) { return resetTrigger(parameterIndex(name)); }

    // Getters return false / 0 for a bad index, an unknown name or another type.
    bool getBool(int index) const;
    float getFloat(int index) const;
    int getInteger(int index) const;
    bool getBool(std::string_view name) const { return getBool(parameterIndex(name)); }
    float getFloat(std::string_view name) const { return getFloat(parameterIndex(name)); }
    int getInteger(std::string_view name) const { return getInteger(parameterIndex(name)); }

    /// Advances every layer by `dt` seconds of game time (see the timing rules above).
    void update(float dt);

    /// Jumps `layer` to a state at time 0 with no blend; the old state's onExit and the new state's
    /// onEnter hooks run at the next update. False for an unknown state or layer.
    bool play(std::string_view state, int layer = 0);
    bool play(int state, int layer = 0);
    /// Parameters back to their defaults and every layer to its default state, as when constructed
    /// (no exit hooks run; the default states' onEnter hooks run at the next update).
    void reset();

    // State queries (layer 0 by default; a bad layer reads as state -1, time 0).
    int layerCount() const { return static_cast<int>(layers_.size()); }
    /// Index of the current state of `layer` in the controller.
    int currentState(int layer = 0) const;
    /// Name of the current state ("" for a bad layer).
    std::string_view currentStateName(int layer = 0) const;
    /// Clip name of the current state, for posing the model ("" for a bad layer).
    std::string_view currentClip(int layer = 0) const;
    bool isInState(std::string_view state, int layer = 0) const;
    /// State time over duration since entering: the whole part counts loops; >= 1 once a
    /// non-looping state has reached its end.
    float normalizedTime(int layer = 0) const;
    /// Where in its clip the current state is, in [0, 1]: a loop's fraction, a non-loop clamped at 1.
    float clipPhase(int layer = 0) const;
    /// Seconds of state time since entering (at speed 1, unwrapped).
    double stateTime(int layer = 0) const;
    /// True while a transition's blend is running.
    bool isInTransition(int layer = 0) const;
    /// The state being blended out, or -1.
    int previousState(int layer = 0) const;
    /// Clip phase of the state being blended out (0 when none).
    float previousClipPhase(int layer = 0) const;
    /// Weight of the current state in the blend: 0 at the transition's start, 1 when it is done.
    float blendWeight(int layer = 0) const;

private:
    struct Layer {
        int state = 0;
        double time = 0.0;          // state seconds since entering
        double checkedUpTo = -1.0;  // looping exit times up to here have been evaluated
        long long eventLoop = 0;    // next event to fire: events[eventIndex] in loop eventLoop
        int eventIndex = 0;
        int fromState = -1;         // blending out of this state
        double fromTime = 0.0;
        double blendElapsed = 0.0;
        double blendDuration = 0.0;
        int pendingExit = -1;       // play(): state whose onExit hooks are owed
        bool enterPending = true;   // the current state's onEnter hooks are owed
        unsigned serial = 0;        // bumped on every state change
        double speedNow = 0.0;      // scratch of one update step
        double boundary = 0.0;
        double toBoundary = 0.0;
    };

    const AnimLayerDef& layerDef(size_t l) const { return controller_->layers()[l]; }
    const AnimStateDef& stateDef(size_t l, int s) const { return layerDef(l).states[static_cast<size_t>(s)]; }
    const Layer* layerAt(int layer) const;
    double speedOf(const AnimStateDef& s) const;
    double nextBoundary(size_t l) const;
    void settle(size_t l);
    int fireDueEvents(size_t l, bool intoNextLoop);
    void skipEventsTo(size_t l);
    const AnimTransitionDef* findTransition(size_t l) const;
    bool transitionReady(size_t l, const AnimTransitionDef& t) const;
    bool conditionHolds(const AnimConditionDef& c) const;
    bool take(size_t l, const AnimTransitionDef& t);
    void enter(size_t l, int state);
    bool runActions(size_t l, const std::vector<AnimActionDef>& actions);
    void emit(const AnimCall& call) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<AnimParamValue> params_;
    std::vector<Layer> layers_;
    EventSink sink_;
    bool inUpdate_ = false;
};

}  // namespace tarvex
