/*
 * Supplies the core tests with components whose effects can be checked from outside. Each engine
 * hook on a Recorder appends its label and the hook's name to one shared journal, so a test clears
 * the journal, drives a World and compares the list. Recorder, Zone and Lane also describe their
 * fields by name, for tests that fill them from data.
 */
#pragma once
// Components that record what the engine calls on them, for the core tests.
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/core/world.h"

namespace tarvex::test {

/// The calls seen, in order, as "name:hook".
inline std::vector<std::string>& journal() {
    // The static of an inline function is one object for the whole program, so entries outlive the
    // test that made them.
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
public:
    std::string label = "r";
    int points = 0;
    float speed = 1.5f;
    Ref<GameObject> target;
    Ref<Transform> marker;
    int messages = 0;
    std::string lastText;

    // The label is read when the hook runs, so a label set after addComponent returns shows up
    // only in later entries.
    void awake() override { journal().push_back(label + ":awake"); }
    void onEnable() override { journal().push_back(label + ":enable"); }
    void start() override { journal().push_back(label + ":start"); }
    void update() override { journal().push_back(label + ":update"); }
    void fixedUpdate() override { journal().push_back(label + ":fixed"); }
    void lateUpdate() override { journal().push_back(label + ":late"); }
    void onDisable() override { journal().push_back(label + ":disable"); }
    void onDestroy() override { journal().push_back(label + ":destroy"); }
    void ping() { ++messages; }
    void say(const std::string& t) { lastText = t; ++messages; }
    void addPoints(int p) { points += p; }

    // The counters messages and lastText are left out: they are results that ping and say leave
    // for a test to read.
    static void describe(ClassInfo<Recorder>& c) {
        c.field("label", &Recorder::label).field("points", &Recorder::points).field("speed", &Recorder::speed)
         .field("target", &Recorder::target).field("marker", &Recorder::marker)
         .method("ping", &Recorder::ping).method("say", &Recorder::say).method("addPoints", &Recorder::addPoints);
    }
};

/// A lane record, to test lists of records in data.
struct Zone {
    std::string name;
    int points = 0;
    Ref<Transform> where;
    static void describe(StructInfo<Zone>& s) {
        s.field("name", &Zone::name).field("points", &Zone::points).field("where", &Zone::where);
    }
};

class Lane : public Component {
public:
    std::vector<Zone> zones;
    std::vector<float> distances;
    Vec3 offset;
    Color tint;
    bool useWind = false;
    Template projectile;
    Ref<Recorder> recorder;
    static void describe(ClassInfo<Lane>& c) {
        c.field("zones", &Lane::zones).field("distances", &Lane::distances).field("offset", &Lane::offset)
         .field("tint", &Lane::tint).field("useWind", &Lane::useWind).field("projectile", &Lane::projectile)
         .field("recorder", &Lane::recorder);
    }
};

}  // namespace tarvex::test
