#pragma once
// A headless world for the trigger-action tests, with a journal of what the actions did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "scripting/trigger_action_base.h"
#include "shell/main_control.h"

namespace tarvex::test {

/// 64 frames per second: frame times and waits below are exact in binary.
inline constexpr float kDt = 1.0f / 64;

/// What the probes did, as "label@frame".
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

/// A trigger-action whose action writes "label@frame" to the journal.
class ProbeAction : public TriggerActionBase {
public:
    std::string label = "probe";
    int runs = 0;
    static void describe(ClassInfo<ProbeAction>& c) {
        c.base<TriggerActionBase>().field("label", &ProbeAction::label);
    }

protected:
    void action() override {
        ++runs;
        journal().push_back(label + "@" + std::to_string(world().time().frameCount()));
    }
};

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        MainControl::ResetStatics();
    }
    void TearDown() override {
        journal().clear();
        MainControl::ResetStatics();
    }
    /// A new object carrying a probe with this receiver.
    ProbeAction* probe(const std::string& label, Receiver r = Receiver::Script, GameObject* on = nullptr) {
        GameObject* g = on ? on : w.createObject(label);
        auto* p = g->addComponent<ProbeAction>();
        p->label = label;
        p->modeReceiver = r;
        return p;
    }
    void run(int frames) { w.runFrames(frames, kDt); }
    long long frame() const { return w.time().frameCount(); }
    std::string at(const std::string& label, long long f) const { return label + "@" + std::to_string(f); }

    World w;
};

}  // namespace tarvex::test
