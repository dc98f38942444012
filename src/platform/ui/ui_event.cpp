/*
 * Runs calls stored in scene data: the argument is built once from the mode, then the named method
 * is tried on each matching component of the target. A missing target or method name skips the
 * call silently.
 */
#include "platform/ui/ui_event.h"

#include <cstdlib>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace tarvex {

namespace {

Value argumentValue(const PersistentCall& c, const Value& eventValue) {
    if (c.mode.empty()) return {};
    if (c.mode == "dynamic") return eventValue;
    if (c.mode == "string") return Value(c.argument);
    // Parsing stops at the first unfit character: "12px" gives 12, and text without a number gives
    // 0.
    if (c.mode == "int") return Value(static_cast<int>(std::strtol(c.argument.c_str(), nullptr, 10)));
    if (c.mode == "float") return Value(std::strtof(c.argument.c_str(), nullptr));
    if (c.mode == "bool") return Value(c.argument == "true" || c.argument == "1");
    Log::warn("UI call '" + c.method + "': unknown argument mode '" + c.mode + "'; called without argument");
    return {};
}

}  // namespace

void PersistentCall::invoke(const Value& eventValue) const {
    GameObject* g = target.get();
    if (!g || method.empty()) return;
    const Value arg = argumentValue(*this, eventValue);
    // a called method may add components: walk a copy
    const std::vector<Component*> list = g->components();
    bool called = false;
    for (Component* c : list) {
        if (!component.empty() && c->typeName() != component) continue;
        // The call stands before the ||, so a first success does not short-circuit the remaining
        // components.
        called = c->call(method, arg) || called;
    }
    if (!called) Log::warn("UI call: no component of '" + g->name + "' has the method '" + method + "'");
}

}  // namespace tarvex
