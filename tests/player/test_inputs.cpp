/*
 * Drives key bindings and a key listener with scripted key and mouse taps, a few frames at a time.
 * The bindings are static members of Inputs and outlive a world, while the settings store carries
 * them to the next world through its file. A binding test makes the world first and then the page,
 * because Inputs loads the store as the page wakes. A click on a page button then opens the
 * prompt, a script line taps a key, and the static, the button's label and the store are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/key_listener.h"
#include "player/press_input_key.h"
#include "player_world.h"

using namespace tarvex;
using tarvex::test::PlayerWorld;

namespace {

/// The controls page: Inputs with a key prompt and one binding button per name.
struct ControlsPage {
    Inputs* inputs = nullptr;
    GameObject* prompt = nullptr;
    std::vector<InputGuiButton*> buttons;
    Slider* slider = nullptr;

    ControlsPage(World& w, std::vector<std::string> keys) {
        GameObject* g = w.createObject("Inputs");
        // Kept inactive while it is put together, so that Inputs wakes at the end of the
        // constructor with its prompt, buttons and slider already in place.
        g->setActive(false);
        inputs = g->addComponent<Inputs>();
        prompt = w.createObject("PressKey", &g->transform());
        prompt->setActive(false);
        prompt->addComponent<PressInputKey>();
        inputs->pressKey_Panel = prompt;
        for (const std::string& k : keys) {
            GameObject* b = w.createObject("Bind" + k, &g->transform());
            b->addComponent<Text>();
            auto* btn = b->addComponent<InputGuiButton>();
            btn->keyString = k;
            inputs->guiButtons.push_back(btn);
            buttons.push_back(btn);
        }
        slider = w.createObject("Sens", &g->transform())->addComponent<Slider>();
        inputs->mouseSensSlider = slider;
        g->setActive(true);
    }
    std::string shown(size_t i) const { return buttons[i]->guiKeyText->text; }
};

/// Records in each frame whether the quick-save binding went down.
class HotKeyProbe : public Component {
public:
    int fired = 0;
    void update() override { fired += input().getKeyDown(Inputs::F5) ? 1 : 0; }
};

/// Hears the named messages a key listener sends.
class MessageProbe : public Component {
public:
    std::vector<std::string> heard;
    void Trigger() { heard.push_back("Trigger"); }
    void hello(std::string s) { heard.push_back("hello " + s); }
    static void describe(ClassInfo<MessageProbe>& c) {
        c.method("Trigger", &MessageProbe::Trigger).method("hello", &MessageProbe::hello);
    }
};
TARVEX_COMPONENT(MessageProbe);

std::string tempSettings(const char* name) {
    auto p = std::filesystem::temp_directory_path() / (std::string("tarvex_player_") + name + ".json");
    // A file left by an earlier run could start the first world with R already on K and fail its
    // opening check.
    std::filesystem::remove(p);
    return p.string();
}

}  // namespace

TEST(InputBindings, ARebindSurvivesARestartThroughTheSettingsStore) {
    const std::string file = tempSettings("rebind");
    {
        PlayerWorld w(WorldOptions{.settingsFile = file});
        ControlsPage page(w.world, {"R", "Plus"});
        EXPECT_EQ(page.shown(0), "R");
        EXPECT_EQ(page.shown(1), "None");  // no key
        page.buttons[0]->onClickButton();
        EXPECT_TRUE(Inputs::IsPressKeyPanelShown());
        w.script("2 tap K");
        w.run(5);
        EXPECT_EQ(Inputs::R, static_cast<int>(KeyCode::K));
        EXPECT_EQ(page.shown(0), "K");
        EXPECT_FALSE(Inputs::IsPressKeyPanelShown());
        ASSERT_TRUE(w.world.settings().save());
    }
    // The static must be back at 114 here. Had it kept K, the check after the second page would
    // pass without the file having been read.
    EXPECT_EQ(Inputs::R, 114);  // the fixture put the defaults back
    PlayerWorld w(WorldOptions{.settingsFile = file});
    ControlsPage page(w.world, {"R", "Plus"});
    EXPECT_EQ(Inputs::R, static_cast<int>(KeyCode::K));
    EXPECT_EQ(page.shown(0), "K");
    EXPECT_EQ(Inputs::Plus, 0);
    std::filesystem::remove(file);
}

TEST(InputBindings, ThePromptTakesMouseButtonsAndEscapeCancels) {
    PlayerWorld w;
    ControlsPage page(w.world, {"F", "mouseRight"});
    page.buttons[0]->onClickButton();
    w.script("2 tap Escape");
    w.run(5);
    EXPECT_EQ(Inputs::F, 102);
    EXPECT_FALSE(Inputs::IsPressKeyPanelShown());
    EXPECT_FALSE(w.world.settings().hasKey("F"));

    page.buttons[1]->onClickButton();
    w.script("2 tap Mouse0");
    w.run(5);
    EXPECT_EQ(Inputs::mouseRight, 323);
    EXPECT_EQ(page.shown(1), "Mouse Left");
    EXPECT_EQ(w.world.settings().getInt("mouseRight"), 323);
}

TEST(InputBindings, TheKeyBeingBoundDoesNotFireItsHotKey) {
    PlayerWorld w;
    ControlsPage page(w.world, {"R"});
    auto* probe = w.world.createObject("probe")->addComponent<HotKeyProbe>();
    page.buttons[0]->onClickButton();
    // F5 is the key the probe listens for and also the one being bound to R. Two bindings may end
    // on the same key: both read 286 afterwards.
    w.script("2 tap F5");
    w.run(6);
    EXPECT_EQ(probe->fired, 0);
    EXPECT_EQ(Inputs::R, 286);
    EXPECT_EQ(Inputs::F5, 286);  // every binding is back once the prompt closed
    // Repeating the tap with the prompt closed shows that the probe does hear F5, so the zero
    // above comes from the prompt.
    w.script("1 tap F5");
    w.run(3);
    EXPECT_EQ(probe->fired, 1);
}

TEST(InputBindings, StoredValuesNoKeyHasFallBackToTheDefaults) {
    PlayerWorld w;
    SettingsStore& s = w.world.settings();
    s.setInt("R", 9999);             // beyond every key
    s.setInt("W", 0);                // "no key" for a binding that has a default
    s.setInt("T", 200);              // a number between keys
    s.setInt("Plus", 43);            // Plus takes a stored key
    s.setFloat("mouseSensibility", NAN);
    s.setInt("invertMouse", 7);
    s.setInt("smoothMode", 1);
    ControlsPage page(w.world, {"R"});
    // Entries are judged one by one: R, W and T return to 114, 119 and 116, while the valid 43 for
    // Plus is kept.
    EXPECT_EQ(Inputs::R, 114);
    EXPECT_EQ(Inputs::W, 119);
    EXPECT_EQ(Inputs::T, 116);
    EXPECT_EQ(Inputs::Plus, 43);
    EXPECT_FLOAT_EQ(Inputs::mouseSensibility, 1.0f);
    EXPECT_FLOAT_EQ(s.getFloat("mouseSensibility"), 1.0f);  // the default is written back
    // 7 is neither 0 nor 1, so the flag takes its default, false, instead of counting as true; the
    // stored 1 is accepted.
    EXPECT_FALSE(Inputs::invertMouse);
    EXPECT_TRUE(Inputs::smoothMode);
    EXPECT_EQ(page.shown(0), "R");
}

TEST(InputBindings, SensitivitySliderAndResetStoreTheDefaults) {
    PlayerWorld w;
    ControlsPage page(w.world, {"R", "Plus"});
    EXPECT_FLOAT_EQ(page.slider->maxValue, 20);
    // The slider runs at ten times the sensitivity: 20 becomes 2.0, and the default 1.0 puts the
    // handle at 10.
    page.inputs->setMouseSensitivity(20);
    EXPECT_FLOAT_EQ(Inputs::mouseSensibility, 2.0f);
    EXPECT_FLOAT_EQ(w.world.settings().getFloat("mouseSensibility"), 2.0f);
    page.inputs->setInvertMouse(true);
    Inputs::R = 120;
    w.world.settings().setInt("R", 120);

    page.inputs->resetToDefault();
    EXPECT_EQ(Inputs::R, 114);
    EXPECT_EQ(w.world.settings().getInt("R"), 114);
    // Plus has no default key, so the reset leaves no entry for it. The -1 fallback below would
    // show if invertMouse had been erased and not stored as 0.
    EXPECT_FALSE(w.world.settings().hasKey("Plus"));
    EXPECT_EQ(w.world.settings().getInt("invertMouse", -1), 0);
    EXPECT_FLOAT_EQ(w.world.settings().getFloat("mouseSensibility"), 1.0f);
    EXPECT_FLOAT_EQ(page.slider->value, 10);

    // The flag takes effect at the reset itself: the same page now gets the phone range, 2.5 at
    // most, and the phone default 0.75.
    SettingsControl::android = true;
    page.inputs->resetToDefault();
    EXPECT_FLOAT_EQ(page.slider->maxValue, 2.5f);
    EXPECT_FLOAT_EQ(Inputs::mouseSensibility, 0.75f);
}

TEST(InputBindings, KeyNamesAndASaveWithoutAButton) {
    EXPECT_EQ(Inputs::formatKeyString(304), "LeftShift");
    EXPECT_EQ(Inputs::formatKeyString(325), "Mouse Middle");
    EXPECT_EQ(Inputs::formatKeyString(0), "None");
    EXPECT_EQ(Inputs::formatKeyString(9999), "");
    PlayerWorld w;
    ControlsPage page(w.world, {});
    // current is static and tells saveKey which button is being bound, so it is cleared here in
    // case an earlier test left one.
    InputGuiButton::current = nullptr;
    page.inputs->saveKey(107);
    ASSERT_FALSE(w.log.empty());
    EXPECT_NE(w.log.back().find("keyString vazia"), std::string::npos);
}

TEST(KeyListener, FiresItsActionsOnItsKeyOrMouseButton) {
    PlayerWorld w;
    GameObject* off = w.world.createObject("off");
    GameObject* on = w.world.createObject("on");
    on->setActive(false);
    GameObject* flip = w.world.createObject("flip");
    GameObject* target = w.world.createObject("target");
    auto* probe = target->addComponent<MessageProbe>();
    GameObject* g = w.world.createObject("listener");
    auto* kl = g->addComponent<KeyListener>();
    kl->keyPressed = {static_cast<int>(KeyCode::G)};
    kl->mousePressed = KeyListener::RightMouse;
    // The listener lists itself among the objects to disable; dontDisableThis below must spare it,
    // or it could not hear the later taps.
    kl->actions.disableObjs = {off, g};
    kl->actions.enableObjs = {on};
    kl->actions.toggleObjs = {flip};
    kl->actions.sendTrigger = true;
    kl->actions.triggerTargets = {target};
    kl->actions.sendMsg = true;
    kl->actions.stringMsg = "hello";
    kl->actions.argument = "range";
    kl->actions.sendMsgTargets = {target};
    kl->dontDisableThis = true;

    w.script("1 tap H\n1 tap Mouse0");
    w.run(3);
    EXPECT_TRUE(probe->heard.empty());
    w.script("1 tap G");
    w.run(3);
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(flip->activeSelf());
    EXPECT_TRUE(g->activeSelf());
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"Trigger", "hello range"}));
    w.script("1 tap Mouse1");
    w.run(3);
    EXPECT_TRUE(flip->activeSelf());

    // flip changes state with each firing and so keeps count: off after G, on after Mouse1, still
    // on after a G that debug mode ignores, off after the last.
    kl->onlyDebugMode = true;
    w.script("1 tap G");
    w.run(3);
    EXPECT_FALSE(flip->activeSelf() == false);  // no Delete held: nothing
    kl->disableOnComplete = true;
    // Delete goes down a frame before G, so it is already held when the key arrives.
    // disableOnComplete then turns the listener off although dontDisableThis is still set.
    w.script("1 down Delete\n2 tap G");
    w.run(4);
    EXPECT_FALSE(flip->activeSelf());
    EXPECT_FALSE(g->activeSelf());
}
