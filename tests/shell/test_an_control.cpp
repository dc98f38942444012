// The analytics reporter: the editor rule, the value form, and the data-privacy page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/services/services.h"
#include "shell/an_control.h"
#include "support/test_world.h"

using namespace tarvex;

namespace {

// Stands in for the analytics service. It writes to a vector it does not own, so it must be
// uninstalled before that vector goes.
struct FakeAnalytics : services::Analytics {
    std::vector<std::string>* events;
    std::string url;
    explicit FakeAnalytics(std::vector<std::string>* e, std::string u = {}) : events(e), url(std::move(u)) {}
    void recordEvent(std::string_view name) override { events->emplace_back(name); }
    Result<std::string> privacyPageUrl() const override {
        // An empty address plays the failing service; the error text "offline" is looked for in
        // the log later.
        if (url.empty()) return Result<std::string>::failure("offline");
        return url;
    }
};

// Installs both fake services before it creates the control, and takes them out again in the
// destructor.
struct AnWorld : test::TestWorld {
    World world;  // headless: counts as inside the editor
    std::vector<std::string> events;
    services::RecordingWebOpener* opener = nullptr;
    AnControl* an = nullptr;
    explicit AnWorld(std::string url = {}) {
        services::installAnalytics(std::make_unique<FakeAnalytics>(&events, std::move(url)));
        auto rec = std::make_unique<services::RecordingWebOpener>();
        // The raw pointer is taken before ownership moves to the services, and stays valid until
        // the opener is replaced in the destructor.
        opener = rec.get();
        services::installWebOpener(std::move(rec));
        drive(world);
        an = world.createObject("An")->addComponent<AnControl>();
    }
    // Runs before the members are destroyed, so the fake is gone while the events vector it points
    // to still exists.
    ~AnWorld() override {
        services::installAnalytics(nullptr);
        services::installWebOpener(nullptr);
    }
};

}  // namespace

TEST(AnControl, ReportsOnlyWhenSwitchedOnAndInsideTheEditorOnlyWithEditorAnalytics) {
    struct Case {
        bool use, editor;
        size_t sent;
    };
    // The headless world counts as the editor, so both switches must be on: either one alone sends
    // 0 events, both together send the 2 reported below.
    for (const Case c : {Case{true, false, 0}, Case{true, true, 2}, Case{false, true, 0}}) {
        AnWorld t;
        t.an->useAnalytics = c.use;
        t.an->editorAnalytics = c.editor;
        AnControl::Report("Balanced");
        AnControl::Report("Score", 3.5f);
        EXPECT_EQ(t.events.size(), c.sent) << c.use << c.editor;
        if (c.sent == 2) {
            EXPECT_EQ(t.events[0], "Balanced");
            EXPECT_EQ(t.events[1], "Score: 3.5");
        }
    }
    // The last world has been destroyed with its control, and the static call must cope with
    // having none.
    AnControl::Report("Nobody");  // nothing without a control
}

TEST(AnControl, ValueFormUsesAPointAndTheShortestDigits) {
    EXPECT_EQ(AnControl::eventName("Test", 1), "Test: 1");
    EXPECT_EQ(AnControl::eventName("Money", 1250), "Money: 1250");
    // The float nearest 0.1 is really about 0.100000001; the shortest digits that identify it are
    // "0.1". Whole values such as 1250 get no decimal point.
    EXPECT_EQ(AnControl::eventName("Time", 0.1f), "Time: 0.1");
    EXPECT_EQ(AnControl::eventName("Delta", -2.25f), "Delta: -2.25");
}

TEST(AnControl, DataPrivacyPageOpensWhenTheServiceGivesAnAcceptableAddress) {
    {
        AnWorld t;
        t.an->openDataURL();
        EXPECT_TRUE(t.opener->opened.empty());
        ASSERT_FALSE(t.log.empty());
        EXPECT_EQ(t.log.back(), "Failed to get data privacy page URL: offline");
    }
    {
        // Differs from the accepted address below only in its scheme: http is refused and https is
        // opened.
        AnWorld t("http://example.org/privacy");
        t.an->openDataURL();
        EXPECT_TRUE(t.opener->opened.empty());
    }
    {
        AnWorld t("https://example.org/privacy");
        t.an->openDataURL();
        ASSERT_EQ(t.opener->opened.size(), 1u);
        EXPECT_EQ(t.opener->opened[0], "https://example.org/privacy");
    }
}

TEST(AnControl, TheLocalServiceTakesTheAddressFromTheScene) {
    // Removing the installed service brings back the local one, which the lookup below then
    // answers from.
    services::installAnalytics(nullptr);
    World w;
    // set before the control wakes, as scene data is
    GameObject* g = w.createObject("An2");
    // An inactive object does not wake its new component, which leaves time to set the address.
    // Waking it first would hand over the address too early.
    g->setActive(false);
    auto* an2 = g->addComponent<AnControl>();
    an2->dataPrivacyURL = "https://example.org/data";
    g->setActive(true);
    auto r = services::analytics().privacyPageUrl();
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value(), "https://example.org/data");
    w.destroy(g);
    w.step(1.0f / 60);
    // Resets the service so that this address does not carry over to later tests.
    services::installAnalytics(nullptr);
}
