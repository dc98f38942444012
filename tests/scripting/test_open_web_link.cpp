// The "more games" link: its message, its address and its analytics event, each by its switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/services/services.h"
#include "scripting/open_web_link.h"
#include "shell/an_control.h"

using namespace tarvex;

namespace {

// Stands in for a message target and keeps each argument it is handed. describe() exposes the
// method under the name triggerScript, so a message sent by name can reach it.
class LinkReceiver : public Component {
public:
    std::vector<std::string> got;
    void triggerScript(std::string arg) { got.push_back(arg); }
    static void describe(ClassInfo<LinkReceiver>& c) { c.method("triggerScript", &LinkReceiver::triggerScript); }
};

// Writes through a pointer into the test's own vector, because the object itself is handed over to
// installAnalytics and the test keeps no handle to it.
struct Events : services::Analytics {
    std::vector<std::string>* out;
    explicit Events(std::vector<std::string>* o) : out(o) {}
    void recordEvent(std::string_view n) override { out->emplace_back(n); }
    Result<std::string> privacyPageUrl() const override { return Result<std::string>::failure("none"); }
};

}  // namespace

TARVEX_COMPONENT(LinkReceiver);

TEST(OpenWebLink, ClickSendsOpensAndReportsAsSwitchedAndNothingWhileTheButtonIsOff) {
    World w;
    std::vector<std::string> events;
    services::installAnalytics(std::make_unique<Events>(&events));
    auto rec = std::make_unique<services::RecordingWebOpener>();
    // Take the raw pointer before the move: afterwards rec is empty, and this is how the test
    // reads the recorded addresses.
    services::RecordingWebOpener* opener = rec.get();
    services::installWebOpener(std::move(rec));
    AnControl* an = w.createObject("An")->addComponent<AnControl>();
    an->editorAnalytics = true;
    auto* receiver = w.createObject("R")->addComponent<LinkReceiver>();
    GameObject* g = w.createObject("Link");
    auto* button = g->addComponent<Button>();
    auto* link = g->addComponent<OpenWebLink>();
    link->button = button;
    link->sendObjCustom = link->openURL = link->sendAnalytics = true;
    link->argument = "more";
    link->URL = "https://example.org/games";
    // The second entry is an empty reference. The click must pass over it and still deliver "more"
    // exactly once to the first.
    link->sendMsgCustom = {Ref<GameObject>(&receiver->gameObject()), Ref<GameObject>()};

    EXPECT_TRUE(link->click());
    EXPECT_EQ(receiver->got, std::vector<std::string>{"more"});
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.org/games"});
    EXPECT_EQ(events, std::vector<std::string>{"MoreGamesClick"});

    // The refused click must leave no trace. The three size checks at the end cover it too, since
    // each list still holds its single entry from the first click.
    button->interactable = false;
    EXPECT_FALSE(link->click());
    button->interactable = true;
    // openURL stays on, so this click does reach the address step. It reports true, yet the
    // javascript: address never gets to the opener.
    link->URL = "javascript:alert(1)";
    link->sendObjCustom = link->sendAnalytics = false;
    EXPECT_TRUE(link->click());
    EXPECT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(events.size(), 1u);

    w.destroy(&an->gameObject());
    w.step(1.0f / 60);
    // The installed analytics object points at the local events vector, so it has to be removed
    // before that vector goes out of scope.
    services::installAnalytics(nullptr);
    services::installWebOpener(nullptr);
}
