/*
 * Feeds controller JSON to the loader and checks what a good document resolves to and how a bad
 * one is refused. Loading gives a result that tests true on success and otherwise carries an error
 * made of the source name, the path of the field and the broken rule. Most bad documents are the
 * good one with a single piece of text swapped, so the error can be traced to that piece; the rest
 * are written out whole. The last tests go through real files, including the controllers in the
 * assets directory.
 */
#include "anim_test_util.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace tarvex;

namespace {

// A small valid controller; each bad case below changes one thing in it.
const char* kGood = R"({"parameters": [{"name": "Reload", "type": "bool"}, {"name": "AnimVel", "type": "float", "default": 1}],
  "states": [
    {"name": "Idle", "duration": 2, "loop": true, "transitions": [{"to": "Reload", "conditions": [{"param": "Reload", "op": "true"}]}]},
    {"name": "Reload", "duration": 1.6, "speedParam": "AnimVel", "events": [{"at": 1, "method": "endReload"}],
     "transitions": [{"to": "Idle", "exitTime": 1}]}]})";

// Swaps the first occurrence only, so the text to replace must be unique or come first in the
// document. If it is not found, the expectation fails and the text comes back unchanged: a case
// that no longer matches kGood is reported as such.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

}  // namespace

TEST(AnimatorControllerFile, GoodControllerLoadsWithNamesResolved) {
    auto load = AnimatorController::parse(kGood, "good.json");
    ASSERT_TRUE(load) << load.error;
    const auto& c = *load.controller;
    // A document with "states" at the top and no "layers" becomes a single layer, which gets the
    // name "Base".
    EXPECT_EQ(c.layers().size(), 1u);
    EXPECT_EQ(c.layers()[0].name, "Base");
    // Indices count from 0 in the order of the document, so Reload, listed after Idle, is 1.
    EXPECT_EQ(c.stateIndex("Reload"), 1);
    // The state keeps the index of its speed parameter, not the name.
    EXPECT_EQ(c.layers()[0].states[1].speedParameter, c.parameterIndex("AnimVel"));
    // "at" is a fraction of the duration and is stored in seconds: 1 * 1.6 = 1.6.
    EXPECT_DOUBLE_EQ(c.layers()[0].states[1].events[0].time, 1.6);
    // Without a clip of its own in the document, a state uses its name as the clip.
    EXPECT_EQ(c.layers()[0].states[1].clip, "Reload");
}

TEST(AnimatorControllerFile, BadFieldsAreRefusedNamingTheField) {
    // Paths give a state by name, but by index when the name itself is at fault, as in
    // states[1].name. Some swaps break a second thing too: renaming Reload to Idle also leaves the
    // transition to "Reload" without a target, and the duplicate name is the error expected. For
    // event times, "at" must lie within 0 to 1, while "time" is in seconds and is held against the
    // duration, so 2 fails against 1.6.
    struct Case { std::string from, to, message; } cases[] = {
        {R"("duration": 1.6)", R"("duration": 0)", R"(states["Reload"].duration: must be > 0 seconds)"},
        {R"("duration": 1.6)", R"("duration": "long")", R"(states["Reload"].duration: must be a number)"},
        {R"("duration": 1.6, )", "", R"(states["Reload"].duration: missing)"},
        {R"("param": "Reload", "op")", R"("param": "Relaod", "op")",
         R"(states["Idle"].transitions[0].conditions[0].param: unknown parameter "Relaod")"},
        {R"("op": "true")", R"("op": "greater", "value": 1)",
         R"(states["Idle"].transitions[0].conditions[0].op: "greater" does not apply to a bool parameter)"},
        {R"("op": "true")", R"("op": "maybe")", R"(states["Idle"].transitions[0].conditions[0].op: must be one of)"},
        {R"({"to": "Idle")", R"({"to": "Idel")", R"(states["Reload"].transitions[0].to: unknown state "Idel")"},
        {R"("exitTime": 1)", R"("exitTme": 1)", R"(states["Reload"].transitions[0].exitTme: unknown field)"},
        {R"("exitTime": 1)", R"("exitTime": -1)", R"(states["Reload"].transitions[0].exitTime: must be >= 0)"},
        {R"({"at": 1, "method")", R"({"at": 1.5, "method")", R"(states["Reload"].events[0].at: must be within [0, 1])"},
        {R"({"at": 1, "method")", R"({"time": 2, "method")", R"(states["Reload"].events[0].time: is past the state's duration)"},
        {R"({"at": 1, "method")", R"({"at": 1, "time": 1, "method")", R"(states["Reload"].events[0].at: give exactly one)"},
        {R"("method": "endReload")", R"("method": "")", R"(states["Reload"].events[0].method: must not be empty)"},
        {R"("method": "endReload")", R"("method": "play", "arg": true)", R"(states["Reload"].events[0].arg: must be a number or a string)"},
        {R"("speedParam": "AnimVel")", R"("speedParam": "Reload")", R"(states["Reload"].speedParam: must name a float parameter)"},
        {R"({"name": "Reload", "duration")", R"({"name": "Idle", "duration")", R"(states[1].name: duplicate state "Idle")"},
        {R"("type": "bool")", R"("type": "double")", R"(parameters[0].type: must be "bool", "float", "int" or "trigger")"},
        {R"("type": "bool")", R"("type": "bool", "default": 1)", R"(parameters[0].default: must be true or false)"},
        {R"({"name": "AnimVel")", R"({"name": "Reload")", R"(parameters[1].name: duplicate parameter "Reload")"},
        {R"("loop": true)", R"("loop": "yes")", R"(states["Idle"].loop: must be true or false)"},
        {R"("loop": true)", R"("loop": true, "onExit": [{"set": "Reload", "value": 3}])", R"(states["Idle"].onExit[0].value: must be true or false)"},
        {R"("loop": true)", R"("loop": true, "onExit": [{"set": "Nope", "value": true}])", R"(states["Idle"].onExit[0].set: unknown parameter "Nope")"},
        {R"("states": [)", R"("default": "Nowhere", "states": [)", R"(default: unknown state "Nowhere")"},
        {R"("states": [)", R"("layers": [], "states": [)", R"(layers: give either)"},
        {R"({"parameters")", R"({"name": 5, "parameters")", R"(name: must be a string)"},
    };
    for (const auto& c : cases) {
        // Every case runs through the same lines, so the trace is what tells which one failed.
        SCOPED_TRACE(c.message);
        auto load = AnimatorController::parse(replaced(kGood, c.from, c.to), "pistol.json");
        EXPECT_FALSE(load);
        // A search, not a comparison, because some expected messages are only the beginning of the
        // real one, such as "must be one of".
        EXPECT_NE(load.error.find("pistol.json: " + c.message), std::string::npos) << load.error;
    }
}

// These faults concern the shape of the document or need parts that kGood does not have, such as
// int parameters, several layers or any-state transitions, so each case brings its own JSON.
TEST(AnimatorControllerFile, StructuralProblemsAreRefused) {
    struct Case { const char* json; const char* message; } cases[] = {
        {"{ not json", "bad.json: not valid JSON"},
        {"[]", "bad.json: (top level): must be an object"},
        {R"({"parameters": []})", "bad.json: states: missing"},
        {R"({"states": []})", "bad.json: states: needs at least one state"},
        {R"({"layers": [{"states": [{"name": "A", "duration": 1}]}]})", "bad.json: layers[0].name: missing"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "duration": 1}]}, {"name": "L", "states": [{"name": "A", "duration": 1}]}]})",
         "bad.json: layers[1].name: duplicate layer \"L\""},
        {R"({"parameters": [{"name": "N", "type": "int"}], "states": [{"name": "A", "duration": 1, "transitions": [{"to": "A", "conditions": [{"param": "N", "op": "equals", "value": 1.5}]}]}]})",
         "bad.json: states[\"A\"].transitions[0].conditions[0].value: must be a whole number"},
        {R"({"parameters": [{"name": "N", "type": "int"}], "states": [{"name": "A", "duration": 1, "transitions": [{"to": "A", "conditions": [{"param": "N", "op": "equals"}]}]}]})",
         "bad.json: states[\"A\"].transitions[0].conditions[0].value: missing"},
        {R"({"anyState": [{"to": "A"}], "states": [{"name": "A", "duration": 1}]})",
         "bad.json: anyState[0].conditions: an any-state transition needs conditions or an exit time"},
        {R"({"states": [{"name": "A", "duration": 1, "transitions": [{"to": "A", "allowSelf": true}]}]})",
         "bad.json: states[\"A\"].transitions[0].allowSelf: unknown field"},
    };
    for (const auto& c : cases) {
        auto load = AnimatorController::parse(c.json, "bad.json");
        EXPECT_FALSE(load) << c.json;
        // rfind() with position 0 can match only at the very start, so this means "begins with";
        // text after the expected part is allowed.
        EXPECT_EQ(load.error.rfind(c.message, 0), 0u) << load.error;
    }
}

TEST(AnimatorControllerFile, FilesAreNamedInTheirMessages) {
    auto missing = AnimatorController::loadFile("/nonexistent/anim/pistol.json");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("/nonexistent/anim/pistol.json"), std::string::npos);

    // The process id keeps test runs that overlap from sharing, and deleting, one directory.
    auto dir = std::filesystem::temp_directory_path() / ("tarvex-anim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto path = dir / "broken.json";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before loadFile() reads it.
    std::ofstream(path) << replaced(kGood, R"("duration": 1.6)", R"("duration": -1)");
    auto bad = AnimatorController::loadFile(path);
    EXPECT_FALSE(bad);
    // An exact match: the path as it was given stands where parse() puts its source name.
    EXPECT_EQ(bad.error, path.string() + R"(: states["Reload"].duration: must be > 0 seconds)");
    // The checks above are EXPECTs, which do not leave the test on failure, so this cleanup is
    // still reached.
    std::filesystem::remove_all(dir);
}

TEST(AnimatorControllerFile, EveryShippedControllerLoads) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(TARVEX_ASSETS_DIR) / "anim")) {
        if (e.path().extension() != ".json") continue;
        auto load = AnimatorController::loadFile(e.path());
        // EXPECT lets the loop go on, so one run reports every controller that fails to load.
        EXPECT_TRUE(load) << load.error;
        ++n;
    }
    // Without a lower bound, a directory with no controllers in it would pass.
    EXPECT_GE(n, 6);
}
