#pragma once
// A headless world with a message console built in code (panel, text, two portrait frames) and a
// journal of the messages it reports, for the console tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/input_script.h"
#include "platform/core/world.h"
#include "text/console_msg.h"

namespace tarvex::test {

/// 64 frames per second: every frame time and typing interval below is exact in binary.
inline constexpr float kDt = 1.0f / 64;

struct Reported {
    long long frame;
    std::string text, who;
    bool operator==(const Reported&) const = default;
};

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConsoleMsg::hooks = {};
        ConsoleMsg::soundListener = nullptr;
        root = w.createObject("Console");
        panel = w.createObject("Panel", &root->transform());
        text = w.createObject("Text", &panel->transform())->addComponent<Text>();
        GameObject* leftFrame = w.createObject("LeftFrame", &panel->transform());
        GameObject* rightFrame = w.createObject("RightFrame", &panel->transform());
        left = w.createObject("Portrait", &leftFrame->transform())->addComponent<Image>();
        right = w.createObject("Portrait", &rightFrame->transform())->addComponent<Image>();
        console = root->addComponent<ConsoleMsg>();
        console->console_Panel = panel;
        console->console_msg = text;
        console->leftPortrait = left;
        console->rightPortrait = right;
        console->typeInterval = 1.0f / 16;  // four frames
        w.addPlayerMessageListener([this](long long f, const std::string& t, const std::string& who) {
            reported.push_back({f, t, who});
        });
        w.step(kDt);  // the clearing message of creation ends
        w.step(kDt);
        reported.clear();
    }

    /// Steps frames, recording the console text after each.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            w.step(kDt);
            shown.push_back(text->text);
        }
    }
    /// Frame number of the next step.
    long long nextFrame() const { return w.time().frameCount() + 1; }
    void script(const std::string& s) { w.setInputScript(InputScript::parse(s).value()); }
    bool panelShown() const { return panel->activeSelf(); }
    bool leftShown() const { return left->transform().parent()->gameObject().activeSelf(); }
    bool rightShown() const { return right->transform().parent()->gameObject().activeSelf(); }

    World w;
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    Text* text = nullptr;
    Image* left = nullptr;
    Image* right = nullptr;
    ConsoleMsg* console = nullptr;
    std::vector<Reported> reported;
    std::vector<std::string> shown;
};

}  // namespace tarvex::test
