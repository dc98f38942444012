#pragma once
// Widget callbacks: functions added by code, and calls stored in scene data as (target object,
// method name, argument) entries invoked by name through the class registry.
//
//   "onClick": {"calls": [{"target": "Menu", "method": "openSettings"},
//                         {"target": "Menu", "component": "Menu", "method": "setPage", "mode": "int", "argument": "2"}]}
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/core/game_object.h"

namespace tarvex {

/// One call stored in data.
struct PersistentCall {
    Ref<GameObject> target;  ///< null (or destroyed): the call is skipped
    std::string component;   ///< class name; empty: every component of the target that has the method
    std::string method;
    /// "" no argument, "int", "float", "bool", "string" (the literal `argument`), "dynamic" (the
    /// event's own value: the new toggle state, slider value or drop-down index)
    std::string mode;
    std::string argument;

    /// Calls the method by name (on inactive objects too). Logs when no component has it.
    void invoke(const Value& eventValue) const;

    static void describe(StructInfo<PersistentCall>& s) {
        s.field("target", &PersistentCall::target).field("component", &PersistentCall::component)
            .field("method", &PersistentCall::method).field("mode", &PersistentCall::mode)
            .field("argument", &PersistentCall::argument);
    }
};

namespace detail {
// The event's value as a call argument: bool, int, float and text pass; anything else is none.
inline Value uiEventValue() { return {}; }
inline Value uiEventValue(bool v) { return Value(v); }
inline Value uiEventValue(int v) { return Value(v); }
inline Value uiEventValue(float v) { return Value(v); }
inline Value uiEventValue(const std::string& v) { return Value(v); }
template <class T>
Value uiEventValue(const T&) {
    return {};
}
}  // namespace detail

/// A widget callback list with arguments `A...`: the data calls run first, then the listeners, in
/// the order they were added.
template <class... A>
class UiEvent {
public:
    using Listener = std::function<void(A...)>;
    std::vector<PersistentCall> calls;  ///< from scene data

    void addListener(Listener f) { listeners_.push_back(std::move(f)); }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void invoke(A... args) const {
        if (!calls.empty()) {
            const Value v = detail::uiEventValue(args...);
            for (const PersistentCall& c : calls) c.invoke(v);
        }
        // a listener may add listeners: index afresh and call a copy
        for (size_t i = 0; i < listeners_.size(); ++i) {
            Listener f = listeners_[i];
            f(args...);
        }
    }

    static void describe(StructInfo<UiEvent>& s) { s.field("calls", &UiEvent::calls); }

private:
    std::vector<Listener> listeners_;
};

}  // namespace tarvex
