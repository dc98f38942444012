#pragma once
// The analytics reporter: named events go to the analytics service, and the service's data-privacy
// page opens in the system browser. Development runs (headless worlds: tests, the headless runner)
// count as running inside the editor and report only with `editorAnalytics`.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class AnControl : public Component {
public:
    static inline AnControl* current = nullptr;

    bool useAnalytics = true;
    bool editorAnalytics = false;  ///< report also inside the editor
    /// The data-privacy page the local service gives; empty: the service has none.
    std::string dataPrivacyURL;

    /// Sends the event `type`; nothing without a control or when reporting is off.
    static void Report(const std::string& type);
    /// Sends "type: value" (the value written with a point, whatever the locale).
    static void Report(const std::string& type, float value);
    /// The text of the second form.
    static std::string eventName(const std::string& type, float value);

    /// Opens the service's data-privacy page; without one, logs why.
    void openDataURL();
    /// openDataURL of the live control; nothing without one.
    static void OpenDataURL() {
        if (current) current->openDataURL();
    }
    void testReport() { Report("Test"); }
    void testReportValue() { Report("Test", 1); }
    /// Events are sent in this run (the switches and the editor rule).
    bool reporting() const;

    void awake() override;
    void onDestroy() override;

    static void describe(ClassInfo<AnControl>& c) {
        c.field("useAnalytics", &AnControl::useAnalytics).field("editorAnalytics", &AnControl::editorAnalytics)
            .field("dataPrivacyURL", &AnControl::dataPrivacyURL).method("openDataURL", &AnControl::openDataURL)
            .method("testReport", &AnControl::testReport).method("testReportValue", &AnControl::testReportValue);
    }
};

}  // namespace tarvex
