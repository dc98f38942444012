/*
 * Plays a controller's state machines, one current state per layer, and reports events and hook
 * calls to a sink. update() cuts its time span at the next event or exit time of any layer, moves
 * all layers by that step, and lets settle() run hooks, fire events and take transitions before
 * time goes on. Parameters are shared by all layers. The sink may call play() in the middle of
 * this, so each layer carries a serial that enter() and reset() raise, and loops that call out
 * compare it to learn that their state is no longer current.
 */
#include "platform/anim/animator.h"

#include "platform/core/log.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tarvex {

namespace {

// Stands for no boundary; being infinite, it loses every std::min against a real time.
constexpr double kNever = std::numeric_limits<double>::infinity();

// The first instant after `after` (state seconds) at which a looping state's time crosses
// exitTime + k, k = 0, 1, ...; the same arithmetic decides boundaries and readiness, so a time
// snapped to a boundary meets it exactly.
double nextLoopCrossing(double exitTime, double duration, double after) {
    // The division gives a first guess for k, and the two loops below correct it by the product
    // formula, since rounding can leave the guess one off. For exitTime 0.75, duration 2 and after
    // 1.5, k starts at 0 with the crossing at 1.5; that is not later than 1.5, so k becomes 1 and
    // the result is 3.5.
    double k = std::max(0.0, std::floor(after / duration - exitTime));
    double o = (exitTime + k) * duration;
    while (k > 0 && (exitTime + k - 1) * duration > after) {
        --k;
        o = (exitTime + k) * duration;
    }
    while (o <= after) {
        ++k;
        o = (exitTime + k) * duration;
    }
    return o;
}

// At time 5 in a state of duration 2, a looping state gives 0.5 and any other state holds at 1.
float phaseOf(const AnimStateDef& s, double time) {
    double n = time / s.duration;
    if (s.loop) return static_cast<float>(n - std::floor(n));
    return static_cast<float>(std::min(1.0, n));
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {
    assert(controller_ && "an Animator needs a loaded controller");
    params_.resize(controller_->parameters().size());
    layers_.resize(controller_->layers().size());
    // The arrays have their sizes by now; reset() only fills them.
    reset();
}

void Animator::reset() {
    const auto& defs = controller_->parameters();
    for (size_t i = 0; i < defs.size(); ++i) params_[i] = defs[i].defaultValue;
    for (size_t l = 0; l < layers_.size(); ++l) {
        // The serial is carried over the wipe and raised, so a hook or event loop that is still
        // running notices a reset as it would a play().
        const unsigned serial = layers_[l].serial + 1;
        layers_[l] = Layer{};
        layers_[l].state = layerDef(l).defaultState;
        layers_[l].serial = serial;
    }
}

// --- parameters -----------------------------------------------------------------------------

namespace {
// Returns null for an index out of range or a parameter of another type. The setters turn that
// into false, the getters into false or 0. It is a template so that const and non-const callers
// can share it.
template <class Params, class Defs>
auto* paramOf(Params& params, const Defs& defs, int index, std::initializer_list<AnimParamType> types) {
    using Ptr = decltype(&params[0]);
    if (index < 0 || index >= static_cast<int>(params.size())) return static_cast<Ptr>(nullptr);
    const AnimParamType t = defs[static_cast<size_t>(index)].type;
    if (std::find(types.begin(), types.end(), t) == types.end()) return static_cast<Ptr>(nullptr);
    return &params[static_cast<size_t>(index)];
}
}  // namespace

bool Animator::setBool(int index, bool value) {
    // A trigger is stored as a bool, so setBool() and getBool() accept one too.
    auto* p = paramOf(params_, controller_->parameters(), index, {AnimParamType::Bool, AnimParamType::Trigger});
    if (!p) return false;
    p->b = value;
    return true;
}

bool Animator::setFloat(int index, float value) {
    auto* p = paramOf(params_, controller_->parameters(), index, {AnimParamType::Float});
    if (!p) return false;
    p->f = value;
    return true;
}

bool Animator::setInteger(int index, int value) {
    auto* p = paramOf(params_, controller_->parameters(), index, {AnimParamType::Int});
    if (!p) return false;
    p->i = value;
    return true;
}

bool Animator::setTrigger(int index) {
    auto* p = paramOf(params_, controller_->parameters(), index, {AnimParamType::Trigger});
    if (!p) return false;
    p->b = true;
    return true;
}

bool Animator::resetTrigger(int index) {
    auto* p = paramOf(params_, controller_->parameters(), index, {AnimParamType::Trigger});
    if (!p) return false;
    p->b = false;
    return true;
}

bool Animator::getBool(int index) const {
    auto* p = paramOf(params_, controller_->parameters(), index, {AnimParamType::Bool, AnimParamType::Trigger});
    return p && p->b;
}

float Animator::getFloat(int index) const {
    auto* p = paramOf(params_, controller_->parameters(), index, {AnimParamType::Float});
    return p ? p->f : 0.0f;
}

int Animator::getInteger(int index) const {
    auto* p = paramOf(params_, controller_->parameters(), index, {AnimParamType::Int});
    return p ? p->i : 0;
}

// --- playing --------------------------------------------------------------------------------

double Animator::speedOf(const AnimStateDef& s) const {
    double speed = s.speed;
    if (s.speedParameter >= 0) speed *= params_[static_cast<size_t>(s.speedParameter)].f;
    // A negative, NaN or infinite product counts as 0, so state time never runs backwards and a
    // state at speed 0 simply stands still.
    return speed > 0 && std::isfinite(speed) ? speed : 0.0;
}

void Animator::update(float dt) {
    // Written as !(dt > 0) so that NaN is refused as well. inUpdate_ turns away a sink that calls
    // update() from inside a callback.
    if (!(dt > 0) || inUpdate_) return;
    inUpdate_ = true;
    const size_t n = layers_.size();
    // Handles what changed since the last update, such as a play() or a new parameter value,
    // before any time passes.
    for (size_t l = 0; l < n; ++l) settle(l);

    double remaining = dt;
    int steps = 0;
    while (remaining > 0) {
        // Past the step limit, the whole remaining time is taken in one step, which guarantees an
        // end when boundaries lie very close together.
        const bool capped = ++steps > kMaxStepsPerUpdate;
        double step = remaining;
        for (size_t l = 0; l < n; ++l) {
            Layer& L = layers_[l];
            L.speedNow = speedOf(stateDef(l, L.state));
            L.boundary = L.speedNow > 0 ? nextBoundary(l) : kNever;
            // Converts state time to update time. A layer at 0.9 with speed 2 and a boundary at
            // 1.0 needs 0.05 s; with dt 0.5 and no nearer boundary, all layers move 0.05 s and
            // 0.45 s remain.
            L.toBoundary = L.boundary < kNever ? (L.boundary - L.time) / L.speedNow : kNever;
            if (!capped) step = std::min(step, L.toBoundary);
        }
        if (capped) {
            char line[256];
            std::snprintf(line, sizeof line, "[anim] %s: update of %.3f s needs more than %d steps; skipping %.3f s of events",
                          controller_->name().c_str(), static_cast<double>(dt), kMaxStepsPerUpdate, remaining);
            Log::warn(line);
        }
        for (size_t l = 0; l < n; ++l) {
            Layer& L = layers_[l];
            if (capped) {
                L.time += step * L.speedNow;
                // Events passed over are marked as done without being sent. Exit times still
                // count, since settle() compares against checkedUpTo, which has not moved yet.
                skipEventsTo(l);
            } else if (L.toBoundary <= step) {
                L.time = L.boundary;  // exact, so the boundary's event or exit time is met
            } else {
                // The limit keeps rounding from carrying the time past a boundary that has not
                // been handled.
                L.time = std::min(L.time + step * L.speedNow, L.boundary);
            }
            if (L.fromState >= 0) {
                // The state being left keeps playing at its own speed during the blend, while the
                // blend itself is measured in update time, unaffected by either speed.
                L.fromTime += step * speedOf(stateDef(l, L.fromState));
                L.blendElapsed += step;
                if (L.blendElapsed >= L.blendDuration) L.fromState = -1;
            }
        }
        // Set to exactly 0 on the last step, so no rounding remainder starts another pass.
        remaining = (capped || step >= remaining) ? 0.0 : remaining - step;
        for (size_t l = 0; l < n; ++l) settle(l);
    }
    inUpdate_ = false;
}

double Animator::nextBoundary(size_t l) const {
    const Layer& L = layers_[l];
    const AnimStateDef& s = stateDef(l, L.state);
    double b = kNever;
    // eventIndex and eventLoop name the next event to fire: an event at 0.5 with duration 2 and
    // eventLoop 3 is due at 6.5. In a state that does not loop, eventLoop above 0 means that all
    // events have fired.
    if (!s.events.empty() && (s.loop || L.eventLoop == 0))
        b = s.events[static_cast<size_t>(L.eventIndex)].time + static_cast<double>(L.eventLoop) * s.duration;
    auto consider = [&](const AnimTransitionDef& t) {
        if (!t.hasExitTime) return;
        if (s.loop) {
            b = std::min(b, nextLoopCrossing(t.exitTime, s.duration, L.time));
        } else {
            const double at = t.exitTime * s.duration;
            // An exit time already passed is no boundary; from then on the transition waits only
            // for its conditions, which settle() checks after every step.
            if (at > L.time) b = std::min(b, at);
        }
    };
    // Exit times of any-state transitions are measured against the duration of the current state.
    for (const auto& t : layerDef(l).anyState) consider(t);
    for (const auto& t : s.transitions) consider(t);
    return b;
}

// Brings a layer to rest at its present time. The order is owed exit hooks, enter hooks, due
// events, then a transition; anything that changes the state starts the sequence again, so the new
// state gets its own hooks and events first.
void Animator::settle(size_t l) {
    Layer& L = layers_[l];
    // One pass takes at most as many transitions as the layer has states, so a ring of transitions
    // that are always ready cannot spin here.
    const int maxTransitions = static_cast<int>(layerDef(l).states.size());
    int taken = 0;
    // Hooks and events may call play(); each restart re-reads the state. The guard only stops a
    // sink that calls play() from every hook forever.
    for (int guard = 0; guard < 4 * maxTransitions + 16; ++guard) {
        if (L.pendingExit >= 0) {
            const int s = L.pendingExit;
            // Cleared before the hooks run, so the exit is not run again when the loop restarts.
            L.pendingExit = -1;
            if (!runActions(l, stateDef(l, s).onExit)) continue;
        }
        if (L.enterPending) {
            L.enterPending = false;
            if (!runActions(l, stateDef(l, L.state).onEnter)) continue;
        }
        if (fireDueEvents(l, false) < 0) continue;
        if (taken < maxTransitions) {
            if (const AnimTransitionDef* t = findTransition(l)) {
                take(l, *t);
                ++taken;
                continue;
            }
        }
        // Staying: the next loop begins, so its time-0 events fire now (they may enable a transition).
        if (fireDueEvents(l, true) != 0) continue;
        break;
    }
    // Exit times up to now have had their chance. In a loop of duration 1 with exit time 0.9, a
    // condition that becomes true at 0.95 waits for the crossing at 1.9.
    L.checkedUpTo = L.time;
}

// Returns the number of events fired, or -1 when a callback changed the state and the references
// taken above no longer describe the current one.
int Animator::fireDueEvents(size_t l, bool intoNextLoop) {
    Layer& L = layers_[l];
    const AnimStateDef& s = stateDef(l, L.state);
    const int n = static_cast<int>(s.events.size());
    if (n == 0) return 0;
    const unsigned serial = L.serial;
    int fired = 0;
    for (;;) {
        if (!s.loop && L.eventLoop > 0) return fired;
        const AnimEventDef& e = s.events[static_cast<size_t>(L.eventIndex)];
        const double at = e.time + static_cast<double>(L.eventLoop) * s.duration;
        // Relies on the events being sorted by time: the first one not yet due ends the search.
        if (at > L.time) return fired;
        // A loop's time-0 events at the wrap instant belong to the next loop, which begins only
        // if no transition leaves the state at that instant.
        if (!intoNextLoop && L.eventLoop > 0 && e.time == 0.0 && at == L.time) return fired;
        if (++L.eventIndex == n) {  // move on before calling out, so a re-entrant caller sees it fired
            L.eventIndex = 0;
            ++L.eventLoop;
        }
        emit(e.call);
        ++fired;
        // The serial also catches a restart of the same state, which comparing state numbers would
        // miss.
        if (L.serial != serial) return -1;
    }
}

// Sets the event position to the first event later than the layer's time. With duration 2, events
// at 0.5 and 1.8 and time 5.5, the loop is 2 with base 4: 4.5 is passed and 5.8 is next.
void Animator::skipEventsTo(size_t l) {
    Layer& L = layers_[l];
    const AnimStateDef& s = stateDef(l, L.state);
    const int n = static_cast<int>(s.events.size());
    if (n == 0) return;
    double base = 0.0;
    if (s.loop) {
        L.eventLoop = static_cast<long long>(std::floor(L.time / s.duration));
        base = static_cast<double>(L.eventLoop) * s.duration;
    } else if (L.eventLoop > 0) {
        // All events of a state that does not loop have fired already, so nothing is left to skip.
        return;
    }
    int i = 0;
    while (i < n && s.events[static_cast<size_t>(i)].time + base <= L.time) ++i;
    L.eventIndex = i;
    // Every event of this loop is behind, so the position moves to the first event of the next
    // loop, as in fireDueEvents().
    if (i == n) {
        L.eventIndex = 0;
        ++L.eventLoop;
    }
}

// The parameter index is used unchecked and must be valid in the controller.
bool Animator::conditionHolds(const AnimConditionDef& c) const {
    const AnimParamValue& v = params_[static_cast<size_t>(c.parameter)];
    const bool isInt = controller_->parameters()[static_cast<size_t>(c.parameter)].type == AnimParamType::Int;
    switch (c.op) {
        case AnimConditionOp::True:
        case AnimConditionOp::Set: return v.b;
        case AnimConditionOp::False: return !v.b;
        case AnimConditionOp::Greater: return isInt ? v.i > c.intValue : v.f > c.floatValue;
        case AnimConditionOp::Less: return isInt ? v.i < c.intValue : v.f < c.floatValue;
        case AnimConditionOp::Equals: return v.i == c.intValue;
        case AnimConditionOp::NotEqual: return v.i != c.intValue;
    }
    return false;
}

// A looping state must have crossed the exit time since the last check, while one that does not
// loop stays ready once past it. All conditions must hold; a transition without conditions needs
// only its exit time.
bool Animator::transitionReady(size_t l, const AnimTransitionDef& t) const {
    const Layer& L = layers_[l];
    if (t.hasExitTime) {
        const AnimStateDef& s = stateDef(l, L.state);
        if (s.loop) {
            if (nextLoopCrossing(t.exitTime, s.duration, L.checkedUpTo) > L.time) return false;
        } else if (L.time < t.exitTime * s.duration) {
            return false;
        }
    }
    for (const auto& c : t.conditions)
        if (!conditionHolds(c)) return false;
    return true;
}

// Any-state transitions go before the state's own, and within each list the first ready one wins,
// so the order of definition is the priority.
const AnimTransitionDef* Animator::findTransition(size_t l) const {
    const Layer& L = layers_[l];
    for (const auto& t : layerDef(l).anyState) {
        // Without this test, an any-state transition whose conditions stay true would keep
        // restarting its own target.
        if (t.to == L.state && !t.allowSelf) continue;
        if (transitionReady(l, t)) return &t;
    }
    for (const auto& t : stateDef(l, L.state).transitions)
        if (transitionReady(l, t)) return &t;
    return nullptr;
}

bool Animator::take(size_t l, const AnimTransitionDef& t) {
    Layer& L = layers_[l];
    // Triggers are reset before the exit hooks run, so a hook that sets one again leaves it set
    // for a later transition.
    if (t.consumeTriggers) {
        for (const auto& c : t.conditions)
            if (controller_->parameters()[static_cast<size_t>(c.parameter)].type == AnimParamType::Trigger)
                params_[static_cast<size_t>(c.parameter)].b = false;
    }
    const int from = L.state;
    if (!runActions(l, stateDef(l, from).onExit)) return false;  // a hook played another state
    // Saved before enter(), which resets the time. The blend fields are filled after it, because
    // enter() also clears fromState; a blend of 0 therefore cuts straight to the new state.
    const double fromTime = L.time;
    enter(l, t.to);
    if (t.blend > 0) {
        L.fromState = from;
        L.fromTime = fromTime;
        L.blendElapsed = 0.0;
        L.blendDuration = t.blend;
    }
    return true;
}

// Only resets the layer's position; the enter hooks wait for settle(). Starting a transition
// during a blend replaces that blend.
void Animator::enter(size_t l, int state) {
    Layer& L = layers_[l];
    L.state = state;
    L.time = 0.0;
    // Below 0, so that an exit time of 0 counts as crossed at the very start of a looping state.
    L.checkedUpTo = -1.0;
    L.eventLoop = 0;
    L.eventIndex = 0;
    L.fromState = -1;
    L.enterPending = true;
    ++L.serial;
}

// Runs the actions in order and stops with false once a call has changed the layer's state. Set
// actions cannot do that, so the serial is compared only after calls.
bool Animator::runActions(size_t l, const std::vector<AnimActionDef>& actions) {
    const unsigned serial = layers_[l].serial;
    for (const auto& a : actions) {
        if (a.kind == AnimActionDef::Kind::Set) {
            params_[static_cast<size_t>(a.parameter)] = a.value;
        } else {
            emit(a.call);
            if (layers_[l].serial != serial) return false;
        }
    }
    return true;
}

void Animator::emit(const AnimCall& call) const {
    // Without a sink the call is dropped, but its event still counts as fired.
    if (sink_) sink_(call.method, call.arg);
}

bool Animator::play(std::string_view state, int layer) {
    return play(controller_->stateIndex(state, layer), layer);
}

// Switches the state at once but leaves the hooks to settle(). If A is current and B then C are
// played before the next update, A's exit hooks and C's enter hooks run, and B gets neither.
bool Animator::play(int state, int layer) {
    if (layer < 0 || layer >= layerCount()) return false;
    const size_t l = static_cast<size_t>(layer);
    if (state < 0 || state >= static_cast<int>(layerDef(l).states.size())) return false;
    Layer& L = layers_[l];
    if (!L.enterPending && L.pendingExit < 0) L.pendingExit = L.state;  // a state never entered owes no exit
    enter(l, state);
    return true;
}

// --- queries --------------------------------------------------------------------------------

const Animator::Layer* Animator::layerAt(int layer) const {
    if (layer < 0 || layer >= layerCount()) return nullptr;
    return &layers_[static_cast<size_t>(layer)];
}

// During a blend, the current state is the one being blended in; previousState() gives the one
// being left.
int Animator::currentState(int layer) const {
    const Layer* L = layerAt(layer);
    return L ? L->state : -1;
}

std::string_view Animator::currentStateName(int layer) const {
    const Layer* L = layerAt(layer);
    return L ? std::string_view(stateDef(static_cast<size_t>(layer), L->state).name) : std::string_view();
}

std::string_view Animator::currentClip(int layer) const {
    const Layer* L = layerAt(layer);
    return L ? std::string_view(stateDef(static_cast<size_t>(layer), L->state).clip) : std::string_view();
}

bool Animator::isInState(std::string_view state, int layer) const {
    const Layer* L = layerAt(layer);
    return L && stateDef(static_cast<size_t>(layer), L->state).name == state;
}

// Not wrapped or limited: two and a half loops give 2.5. clipPhase() is the variant kept within
// one pass of the clip.
float Animator::normalizedTime(int layer) const {
    const Layer* L = layerAt(layer);
    return L ? static_cast<float>(L->time / stateDef(static_cast<size_t>(layer), L->state).duration) : 0.0f;
}

float Animator::clipPhase(int layer) const {
    const Layer* L = layerAt(layer);
    return L ? phaseOf(stateDef(static_cast<size_t>(layer), L->state), L->time) : 0.0f;
}

double Animator::stateTime(int layer) const {
    const Layer* L = layerAt(layer);
    return L ? L->time : 0.0;
}

bool Animator::isInTransition(int layer) const {
    const Layer* L = layerAt(layer);
    return L && L->fromState >= 0;
}

int Animator::previousState(int layer) const {
    const Layer* L = layerAt(layer);
    return L ? L->fromState : -1;
}

// Returns 0 outside a blend, which is also a valid phase, so ask isInTransition() to tell the two
// apart.
float Animator::previousClipPhase(int layer) const {
    const Layer* L = layerAt(layer);
    if (!L || L->fromState < 0) return 0.0f;
    return phaseOf(stateDef(static_cast<size_t>(layer), L->fromState), L->fromTime);
}

// The share of the current state: 0.1 s into a blend of 0.4 s gives 0.25, and 1 means no blend.
// The division is sound because take() sets fromState only when the blend is longer than 0.
float Animator::blendWeight(int layer) const {
    const Layer* L = layerAt(layer);
    if (!L || L->fromState < 0) return 1.0f;
    return static_cast<float>(std::clamp(L->blendElapsed / L->blendDuration, 0.0, 1.0));
}

}  // namespace tarvex
