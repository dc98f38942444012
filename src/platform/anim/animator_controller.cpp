/*
 * Turns JSON text into an immutable controller that players share, and answers name-to-index
 * lookups on it. A load runs from the cached asset lookup to the file read to the parse, and each
 * stage hands back either a controller or an error text. The parser works in a fixed order:
 * parameters first, then the state names of the layers, then the contents of the states, because
 * later parts store indices into the earlier ones. The first bad field throws, and the parse entry
 * point turns that into one error line, so a half-filled controller never reaches a caller.
 */
#include "platform/anim/animator_controller.h"

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/files/files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <map>
#include <mutex>

namespace tarvex {

namespace {

using Json = nlohmann::json;

// 4 << 20 is 4,194,304 bytes, the 4 MiB that loadFile quotes in its error text; change both
// together.
constexpr std::uintmax_t kMaxControllerBytes = 4u << 20;

void logError(const std::string& line) { Log::error("[anim] " + line); }

// Parsing stops at the first bad field; the failure carries the field's path.
struct ParseFailure {
    // Path from the root of the document, such as layers[0].states["Idle"].duration. The struct
    // does not derive from std::exception, so only a handler that names this type, as parse has,
    // catches it.
    std::string field;
    std::string problem;
};

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

// Walks the JSON tree, filling a controller; every check names the field it refuses.
class AnimControllerParser {
public:
    explicit AnimControllerParser(AnimatorController& c) : c_(c) {}

    // Parameters are read before any layer because conditions, speed parameters and set hooks
    // resolve names through c_.parameterIndex at once. Moving that step down would make every such
    // reference fail as unknown.
    void parseRoot(const Json& root) {
        const std::string p;
        requireObject(root, "(top level)");
        const bool hasLayers = root.contains("layers");
        const bool hasStates = root.contains("states");
        allowKeys(root, p, {"name", "parameters", "layers", "states", "default", "anyState"});
        if (root.contains("name")) c_.name_ = string(root["name"], "name");
        if (root.contains("parameters")) parseParameters(array(root["parameters"], "parameters"));
        // A stray "default" or "anyState" beside "layers" is refused too, since in that form they
        // belong inside a layer and would otherwise be ignored without notice.
        if (hasLayers && (hasStates || root.contains("default") || root.contains("anyState")))
            fail("layers", "give either \"layers\" or top-level \"states\", not both");
        if (hasLayers) {
            const Json& layers = array(root["layers"], "layers");
            if (layers.empty()) fail("layers", "needs at least one layer");
            // All layers are appended before one is filled. fillLayer holds a reference into
            // c_.layers_, and a later push_back could move the vector's storage and leave that
            // reference dangling.
            for (size_t i = 0; i < layers.size(); ++i) declareLayer(layers[i], "layers[" + std::to_string(i) + "]");
            for (size_t i = 0; i < layers.size(); ++i)
                fillLayer(layers[i], c_.layers_[i], "layers[" + std::to_string(i) + "]");
            // Each layer is compared only with those before it, so the error names the later of
            // two equal ones: if layers 0 and 2 share a name, layers[2].name is reported.
            for (size_t i = 0; i < layers.size(); ++i)
                for (size_t j = 0; j < i; ++j)
                    if (c_.layers_[i].name == c_.layers_[j].name)
                        fail("layers[" + std::to_string(i) + "].name", "duplicate layer " + inQuotes(c_.layers_[i].name));
        } else if (hasStates) {
            // The single-layer form treats the root object as the layer itself. Its keys were
            // already checked by the root's own list above.
            declareLayer(root, "");
            c_.layers_[0].name = "Base";
            fillLayer(root, c_.layers_[0], "");
        } else {
            fail("states", "missing (a controller needs \"states\" or \"layers\")");
        }
    }

private:
    AnimatorController& c_;

    // Being noreturn lets callers use it as the last statement of a branch, and lets stateRef end
    // without a return value after its search fails.
    [[noreturn]] static void fail(std::string field, std::string problem) {
        throw ParseFailure{std::move(field), std::move(problem)};
    }
    // An empty base gives the bare key, so paths at the top level do not start with a dot:
    // "layers[0]" and "states" give "layers[0].states".
    static std::string join(const std::string& base, std::string_view key) {
        return base.empty() ? std::string(key) : base + "." + std::string(key);
    }
    static void requireObject(const Json& j, const std::string& field) {
        if (!j.is_object()) fail(field, "must be an object");
    }
    // Call it only after the value is known to be an object, because the JSON iterator's key()
    // throws on arrays. Refusing unknown keys turns a misspelt optional field into an error
    // instead of a silently applied default.
    static void allowKeys(const Json& j, const std::string& base, std::initializer_list<std::string_view> keys) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
                fail(join(base, it.key()), "unknown field");
        }
    }
    // Returns a reference into the caller's tree, not a copy, so the result is valid only while
    // the root parsed in parse() lives.
    static const Json& array(const Json& j, const std::string& field) {
        if (!j.is_array()) fail(field, "must be an array");
        return j;
    }
    static std::string string(const Json& j, const std::string& field) {
        if (!j.is_string()) fail(field, "must be a string");
        return j.get<std::string>();
    }
    static std::string name(const Json& j, const std::string& field) {
        std::string s = string(j, field);
        if (s.empty()) fail(field, "must not be empty");
        return s;
    }
    static double number(const Json& j, const std::string& field) {
        if (!j.is_number()) fail(field, "must be a number");
        double v = j.get<double>();
        if (!std::isfinite(v)) fail(field, "must be finite");
        return v;
    }
    static double nonNegative(const Json& j, const std::string& field) {
        double v = number(j, field);
        if (v < 0) fail(field, "must be >= 0");
        return v;
    }
    static bool boolean(const Json& j, const std::string& field) {
        if (!j.is_boolean()) fail(field, "must be true or false");
        return j.get<bool>();
    }
    // The literal must be written as an integer: 2.0 is stored by the JSON library as a
    // floating-point number and is refused. The value is read as long long first so that
    // 3000000000 is reported as out of range rather than narrowed.
    static int integer(const Json& j, const std::string& field) {
        if (!j.is_number_integer()) fail(field, "must be a whole number");
        auto v = j.get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            fail(field, "out of range");
        return static_cast<int>(v);
    }

    // Stores the index rather than the name, which is what allows playback without name lookups.
    // The index stays valid because parameters are only appended, and no more are added once
    // layers are being read.
    int parameterRef(const Json& j, const std::string& field) {
        std::string n = name(j, field);
        int idx = c_.parameterIndex(n);
        if (idx < 0) fail(field, "unknown parameter " + inQuotes(n));
        return idx;
    }

    // Only the member that matches the type is written; the others keep their initial values. A
    // trigger takes true or false like a bool, both as a default and in a set hook, so a hook can
    // raise or clear it.
    AnimParamValue paramValue(const Json& j, AnimParamType type, const std::string& field) {
        AnimParamValue v;
        switch (type) {
            case AnimParamType::Bool:
            case AnimParamType::Trigger: v.b = boolean(j, field); break;
            case AnimParamType::Float: v.f = static_cast<float>(number(j, field)); break;
            case AnimParamType::Int: v.i = integer(j, field); break;
        }
        return v;
    }

    void parseParameters(const Json& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string p = "parameters[" + std::to_string(i) + "]";
            const Json& e = list[i];
            requireObject(e, p);
            allowKeys(e, p, {"name", "type", "default"});
            if (!e.contains("name")) fail(p + ".name", "missing");
            if (!e.contains("type")) fail(p + ".type", "missing");
            AnimParameterDef def;
            def.name = name(e["name"], p + ".name");
            // The definition is appended only at the end of the loop body, so this search sees
            // just the earlier parameters and cannot match the entry itself.
            if (c_.parameterIndex(def.name) >= 0) fail(p + ".name", "duplicate parameter " + inQuotes(def.name));
            const std::string t = string(e["type"], p + ".type");
            if (t == "bool") def.type = AnimParamType::Bool;
            else if (t == "float") def.type = AnimParamType::Float;
            else if (t == "int") def.type = AnimParamType::Int;
            else if (t == "trigger") def.type = AnimParamType::Trigger;
            else fail(p + ".type", "must be \"bool\", \"float\", \"int\" or \"trigger\", not " + inQuotes(t));
            // The type has to be known before the default is read: 1 is accepted for an int or a
            // float but refused for a bool.
            if (e.contains("default")) def.defaultValue = paramValue(e["default"], def.type, p + ".default");
            c_.parameters_.push_back(std::move(def));
        }
    }

    // First pass over a layer: state names only, so transitions may point forward.
    void declareLayer(const Json& l, const std::string& p) {
        // With an empty p the layer is the document root, so the key check and the name
        // requirement below are skipped.
        requireObject(l, p.empty() ? "(top level)" : p);
        if (!p.empty()) allowKeys(l, p, {"name", "default", "states", "anyState"});
        AnimLayerDef layer;
        if (!p.empty()) {
            if (!l.contains("name")) fail(p + ".name", "missing");
            layer.name = name(l["name"], p + ".name");
        }
        const std::string sp = join(p, "states");
        if (!l.contains("states")) fail(sp, "missing");
        const Json& states = array(l["states"], sp);
        if (states.empty()) fail(sp, "needs at least one state");
        for (size_t i = 0; i < states.size(); ++i) {
            // Paths use the position here because the name is not yet known to be present or
            // unique. fillLayer switches to the quoted name once this pass has proved both.
            const std::string s = sp + "[" + std::to_string(i) + "]";
            requireObject(states[i], s);
            if (!states[i].contains("name")) fail(s + ".name", "missing");
            AnimStateDef st;
            st.name = name(states[i]["name"], s + ".name");
            for (const auto& other : layer.states)
                if (other.name == st.name) fail(s + ".name", "duplicate state " + inQuotes(st.name));
            layer.states.push_back(std::move(st));
        }
        c_.layers_.push_back(std::move(layer));
    }

    // Searches the given layer alone, so a default or a transition cannot lead into another layer.
    // The index returned is the state's position in the JSON array, since declareLayer keeps that
    // order.
    int stateRef(const AnimLayerDef& layer, const Json& j, const std::string& field) {
        std::string n = name(j, field);
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == n) return static_cast<int>(i);
        fail(field, "unknown state " + inQuotes(n));
    }

    // Relies on declareLayer having run on the same JSON: the "states" array exists, holds
    // objects, and lines up one to one with layer.states, so both can share the index i. Without a
    // "default", the first state is the default.
    void fillLayer(const Json& l, AnimLayerDef& layer, const std::string& p) {
        layer.defaultState = l.contains("default") ? stateRef(layer, l["default"], join(p, "default")) : 0;
        const Json& states = l["states"];
        for (size_t i = 0; i < states.size(); ++i)
            fillState(states[i], layer, layer.states[i], join(p, "states[" + inQuotes(layer.states[i].name) + "]"));
        if (l.contains("anyState")) {
            const std::string ap = join(p, "anyState");
            const Json& list = array(l["anyState"], ap);
            for (size_t i = 0; i < list.size(); ++i)
                layer.anyState.push_back(transition(list[i], layer, ap + "[" + std::to_string(i) + "]", true));
        }
    }

    // st is an element of layer.states, seen through a const layer for name lookups. Nothing here
    // may add or reorder states, or st and the indices already stored would go stale.
    void fillState(const Json& s, const AnimLayerDef& layer, AnimStateDef& st, const std::string& p) {
        allowKeys(s, p, {"name", "clip", "duration", "speed", "speedParam", "loop", "events", "onEnter",
                         "onExit", "transitions"});
        // A state without a "clip" plays the clip that carries its own name.
        st.clip = s.contains("clip") ? name(s["clip"], p + ".clip") : st.name;
        if (!s.contains("duration")) fail(p + ".duration", "missing");
        // The duration is read before the events because they scale by it and are checked against
        // it. Zero is refused as well, since a normalised time divides by the duration and a loop
        // of no length would never advance.
        st.duration = number(s["duration"], p + ".duration");
        if (!(st.duration > 0)) fail(p + ".duration", "must be > 0 seconds");
        if (s.contains("speed")) st.speed = static_cast<float>(nonNegative(s["speed"], p + ".speed"));
        if (s.contains("speedParam")) {
            st.speedParameter = parameterRef(s["speedParam"], p + ".speedParam");
            if (c_.parameters_[static_cast<size_t>(st.speedParameter)].type != AnimParamType::Float)
                fail(p + ".speedParam", "must name a float parameter");
        }
        if (s.contains("loop")) st.loop = boolean(s["loop"], p + ".loop");
        if (s.contains("events")) {
            const Json& list = array(s["events"], p + ".events");
            for (size_t i = 0; i < list.size(); ++i) st.events.push_back(event(list[i], st, p + ".events[" + std::to_string(i) + "]"));
            // Playback walks the events by a rising index, so they must be in time order. The
            // stable sort keeps events at the same time in the order they were written: times 0.5,
            // 0.2, 0.5 become 0.2, then the first 0.5, then the second.
            std::stable_sort(st.events.begin(), st.events.end(),
                             [](const AnimEventDef& a, const AnimEventDef& b) { return a.time < b.time; });
        }
        if (s.contains("onEnter")) actions(s["onEnter"], st.onEnter, p + ".onEnter");
        if (s.contains("onExit")) actions(s["onExit"], st.onExit, p + ".onExit");
        if (s.contains("transitions")) {
            const Json& list = array(s["transitions"], p + ".transitions");
            for (size_t i = 0; i < list.size(); ++i)
                st.transitions.push_back(transition(list[i], layer, p + ".transitions[" + std::to_string(i) + "]", false));
        }
    }

    AnimCall call(const Json& e, const std::string& p) {
        AnimCall c;
        if (!e.contains("method")) fail(p + ".method", "missing");
        c.method = name(e["method"], p + ".method");
        if (e.contains("arg")) {
            const Json& a = e["arg"];
            const std::string ap = p + ".arg";
            // The integer test must come first, because is_number() is also true for integers.
            // Thus 3 becomes an int argument and 3.0 a float one, and the receiver gets a
            // different type for each.
            if (a.is_number_integer()) c.arg = AnimArg::ofInt(integer(a, ap));
            else if (a.is_number()) c.arg = AnimArg::ofFloat(static_cast<float>(number(a, ap)));
            else if (a.is_string()) c.arg = AnimArg::ofString(a.get<std::string>());
            else fail(ap, "must be a number or a string");
        }
        return c;
    }

    AnimEventDef event(const Json& e, const AnimStateDef& st, const std::string& p) {
        requireObject(e, p);
        allowKeys(e, p, {"at", "time", "method", "arg"});
        AnimEventDef ev;
        const bool at = e.contains("at"), time = e.contains("time");
        // The two flags are equal when both fields are given and also when neither is, so this one
        // test refuses both cases.
        if (at == time) fail(p + ".at", "give exactly one of \"at\" (normalised) or \"time\" (seconds)");
        if (at) {
            double n = nonNegative(e["at"], p + ".at");
            if (n > 1) fail(p + ".at", "must be within [0, 1]");
            // Events are stored in seconds whichever way they were written: "at" 0.25 in a state
            // of 2 seconds becomes 0.5. Both branches keep the time within [0, duration], ends
            // included, so an event can sit exactly on the state's end.
            ev.time = n * st.duration;
        } else {
            ev.time = nonNegative(e["time"], p + ".time");
            if (ev.time > st.duration) fail(p + ".time", "is past the state's duration");
        }
        ev.call = call(e, p);
        return ev;
    }

    // The presence of "set" decides the kind of hook. An entry holding both "set" and "method" is
    // therefore refused, with "method" reported as the unknown field. Hooks keep their authored
    // order.
    void actions(const Json& j, std::vector<AnimActionDef>& out, const std::string& base) {
        const Json& list = array(j, base);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string p = base + "[" + std::to_string(i) + "]";
            const Json& e = list[i];
            requireObject(e, p);
            AnimActionDef a;
            if (e.contains("set")) {
                allowKeys(e, p, {"set", "value"});
                a.kind = AnimActionDef::Kind::Set;
                a.parameter = parameterRef(e["set"], p + ".set");
                if (!e.contains("value")) fail(p + ".value", "missing");
                a.value = paramValue(e["value"], c_.parameters_[static_cast<size_t>(a.parameter)].type, p + ".value");
            } else {
                allowKeys(e, p, {"method", "arg"});
                a.call = call(e, p);
            }
            out.push_back(std::move(a));
        }
    }

    // Matches the operator to the parameter's type at load, so a mismatch such as "less" on a bool
    // never becomes a stored condition. Equality is offered for ints only; a float can be compared
    // just by "greater" and "less".
    AnimConditionDef condition(const Json& e, const std::string& p) {
        requireObject(e, p);
        allowKeys(e, p, {"param", "op", "value"});
        if (!e.contains("param")) fail(p + ".param", "missing");
        if (!e.contains("op")) fail(p + ".op", "missing");
        AnimConditionDef c;
        c.parameter = parameterRef(e["param"], p + ".param");
        const AnimParamType type = c_.parameters_[static_cast<size_t>(c.parameter)].type;
        const std::string op = string(e["op"], p + ".op");
        bool needsValue = false;
        auto allowed = [&](bool ok, const char* which) {
            if (!ok) fail(p + ".op", inQuotes(op) + " does not apply to a " + which + " parameter");
        };
        const char* typeName = type == AnimParamType::Bool ? "bool" : type == AnimParamType::Float ? "float"
                             : type == AnimParamType::Int ? "int" : "trigger";
        if (op == "true") { c.op = AnimConditionOp::True; allowed(type == AnimParamType::Bool || type == AnimParamType::Trigger, typeName); }
        else if (op == "false") { c.op = AnimConditionOp::False; allowed(type == AnimParamType::Bool, typeName); }
        else if (op == "set") { c.op = AnimConditionOp::Set; allowed(type == AnimParamType::Trigger, typeName); }
        else if (op == "greater") { c.op = AnimConditionOp::Greater; needsValue = true; allowed(type == AnimParamType::Float || type == AnimParamType::Int, typeName); }
        else if (op == "less") { c.op = AnimConditionOp::Less; needsValue = true; allowed(type == AnimParamType::Float || type == AnimParamType::Int, typeName); }
        else if (op == "equals") { c.op = AnimConditionOp::Equals; needsValue = true; allowed(type == AnimParamType::Int, typeName); }
        else if (op == "notEqual") { c.op = AnimConditionOp::NotEqual; needsValue = true; allowed(type == AnimParamType::Int, typeName); }
        else fail(p + ".op", "must be one of true, false, set, greater, less, equals, notEqual; not " + inQuotes(op));
        // "true" on a trigger is another spelling of "set". Folding the two here leaves the True
        // operator for bools alone.
        if (c.op == AnimConditionOp::True && type == AnimParamType::Trigger) c.op = AnimConditionOp::Set;
        if (needsValue) {
            if (!e.contains("value")) fail(p + ".value", "missing");
            // The comparison value is stored in the field that matches the parameter's type, so an
            // int parameter compared with 2.5 is refused instead of rounded.
            if (type == AnimParamType::Int) c.intValue = integer(e["value"], p + ".value");
            else c.floatValue = static_cast<float>(number(e["value"], p + ".value"));
        } else if (e.contains("value")) {
            fail(p + ".value", "not used by " + inQuotes(op));
        }
        return c;
    }

    AnimTransitionDef transition(const Json& e, const AnimLayerDef& layer, const std::string& p, bool any) {
        requireObject(e, p);
        // "allowSelf" has a meaning only for any-state transitions; on a state's own transition it
        // is reported as an unknown field.
        if (any) allowKeys(e, p, {"to", "conditions", "exitTime", "blend", "consumeTriggers", "allowSelf"});
        else allowKeys(e, p, {"to", "conditions", "exitTime", "blend", "consumeTriggers"});
        AnimTransitionDef t;
        if (!e.contains("to")) fail(p + ".to", "missing");
        t.to = stateRef(layer, e["to"], p + ".to");
        if (e.contains("conditions")) {
            const Json& list = array(e["conditions"], p + ".conditions");
            for (size_t i = 0; i < list.size(); ++i)
                t.conditions.push_back(condition(list[i], p + ".conditions[" + std::to_string(i) + "]"));
        }
        if (e.contains("exitTime")) {
            // The flag is kept apart from the value because an exit time of 0 is valid and differs
            // from having none. Values above 1 are accepted too.
            t.hasExitTime = true;
            t.exitTime = nonNegative(e["exitTime"], p + ".exitTime");
        }
        if (e.contains("blend")) t.blend = nonNegative(e["blend"], p + ".blend");
        if (e.contains("consumeTriggers")) t.consumeTriggers = boolean(e["consumeTriggers"], p + ".consumeTriggers");
        if (e.contains("allowSelf")) t.allowSelf = boolean(e["allowSelf"], p + ".allowSelf");
        // Without conditions or an exit time, such a transition would hold at every check and pull
        // the layer out of whatever state it is in. A state's own transition may have neither, and
        // is then ready at the first check after entering.
        if (any && !t.hasExitTime && t.conditions.empty())
            fail(p + ".conditions", "an any-state transition needs conditions or an exit time");
        return t;
    }
};

// Does not log; the caller gets the error text, prefixed with sourceName. The controller is handed
// to the result only after the whole tree has passed, so on each error return it stays unset and
// the partly filled object is released.
AnimControllerLoad AnimatorController::parse(std::string_view json, std::string_view sourceName) {
    const std::string src(sourceName);
    AnimControllerLoad out;
    Json root;
    try {
        root = Json::parse(json.begin(), json.end());
    } catch (const Json::parse_error& e) {
        out.error = src + ": not valid JSON (" + e.what() + ")";
        return out;
    }
    auto controller = std::make_shared<AnimatorController>();
    try {
        AnimControllerParser(*controller).parseRoot(root);
    } catch (const ParseFailure& f) {
        out.error = src + ": " + f.field + ": " + f.problem;
        return out;
    } catch (const Json::exception& e) {  // a type surprise the checks above missed
        out.error = src + ": " + e.what();
        return out;
    }
    out.controller = std::move(controller);
    return out;
}

// Logs each failure once, whether from reading or from parsing, and also returns the text, so
// callers need not log it again.
AnimControllerLoad AnimatorController::loadFile(const std::filesystem::path& path) {
    AnimControllerLoad out;
    auto text = files::readText(path, kMaxControllerBytes);
    if (!text) {
        out.error = path.string() + ": cannot be read (missing, unreadable or larger than 4 MiB)";
    } else {
        out = parse(*text, path.string());
    }
    if (!out) logError(out.error);
    return out;
}

std::shared_ptr<const AnimatorController> AnimatorController::loadAsset(const std::string& path) {
    // One lock covers the lookup, the load and the store, so two threads asking for the same asset
    // cannot both parse it, and both receive the same shared object. The cost is that a slow load
    // also holds up requests for other assets.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    std::string key = path;
    // The extension is added before the lookup, so "anim/door" and "anim/door.json" share one
    // cache entry. The size test comes first because size() - 5 would wrap around for a shorter
    // name.
    if (key.size() < 5 || key.compare(key.size() - 5, 5, ".json") != 0) key += ".json";
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::filesystem::path file = Assets::resolve(key);
    if (file.empty()) {
        logError(key + ": refused (climbs out of the assets folder)");
        return nullptr;
    }
    auto loaded = loadFile(file);
    // Only successes are kept. A failed asset is read and logged again at the next request, so a
    // corrected file is picked up then, while a loaded one stays cached and later edits to it are
    // not seen.
    if (loaded) cache[key] = loaded.controller;
    return loaded.controller;
}

// A linear search that returns -1 when nothing matches. The parser also calls it while the list is
// still growing, to find duplicates and resolve references.
int AnimatorController::parameterIndex(std::string_view n) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::layerIndex(std::string_view n) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == n) return static_cast<int>(i);
    return -1;
}

// The layer is range-checked before the cast to size_t, so a negative or too large layer gives -1,
// the same answer as an unknown name. State names are unique only within a layer, which is why the
// layer is needed.
int AnimatorController::stateIndex(std::string_view n, int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

}  // namespace tarvex
